// The KBP machines as generic clients see them: numbers and names, their per-FAP records, refused
// calls, and calls that reach the machine as a direct call does.

#include <gmock/gmock.h>

#include "support/KbpFixture.h"
#include "support/Reflection.h"

namespace KbpTest {
namespace {

using namespace ReflectionTest;
using Hardware::Kbp::FapKbpTcamSmData;
using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::UdaBank;

// The constructor starts the machines, so each test begins with them running and no grant
// published.
class KbpMachineTypesTest : public KbpFixture {
 protected:
  KbpMachineTypesTest() { start(); }

  Mox::Ptr<Mox::GenericIf> tcam() const { return genericOf(kbpTcam); }
  Mox::Ptr<Mox::GenericIf> lsn() const { return genericOf(kbpLsn); }
  static Mox::Ptr<Mox::GenericIf> key(FapId fapId, Database database) {
    return generic(TcamReqKey(fapId, database));
  }
};

// An id of 0 stands for a name that reflection must not know.
struct Named {
  char const* name;
  Mox::AttributeId id;
};

// Numbers belong to a type: lsnStatus is 259 on this machine but 258 on the LSN machine. Calls
// below use the bare numbers, so renumbering an attribute means changing both the tables and those
// calls.
constexpr Named tcamSmNames[] = {
    {"type", 130},
    {"resourceSmFapData", 155},
    {"doTryRequest", 145},
    {"requestInUse", 139},
    {"doEnqueueResetBanks", 150},
    {"tcamStatus", 258},
    {"lsnStatus", 259},
    {"udaInfo", 260},
    {"udaBankMap", 261},
    {"fapKbpTcamSmData", 262},
    {"lsnUnallocatedBanksOnFapIs", 263},
    {"lsnUnallocatedBanksOnFap", 264},
    {"doAllocateUda", 265},
    {"doFreeUda", 266},
    {"doEnqueueProgramWrite", 267},
    {"initialized", 268},
    {"handleInitialized", 269},
    {"hasNotificationActiveIs", 0},
};
constexpr Named lsnSmNames[] = {
    {"maxBankMap", 131},  {"doTryAllocateBanks", 146}, {"lsnStatus", 258},
    {"initialized", 259}, {"handleInitialized", 260},  {"moxDoZombieReactors", 0},
};

TEST_F(KbpMachineTypesTest, NamesAndNumbersAgreeBothWays) {
  auto const check = [](Mox::GenericIf const& machine, auto const& names) {
    for (Named const& named : names) {
      EXPECT_EQ(machine.attributeId(named.name), named.id) << named.name;
      // An id of 0 is the answer for an unknown name, not an attribute, so it has no name to look
      // up in reverse.
      if (named.id != 0) {
        EXPECT_EQ(machine.type()->attributeName(named.id), named.name) << named.id;
      }
    }
  };
  check(*tcam(), tcamSmNames);
  check(*lsn(), lsnSmNames);
  Mox::Ptr<Mox::GenericIf> const record = call(tcam(), 262, Op::read, generic(fap(3)));
  EXPECT_EQ(record->attributeId("fapId"), 130);
  EXPECT_EQ(record->attributeId("lsnUnallocatedBanks"), 131);
  // Looking a type up by its full name must give the very node that the class returns, since the
  // nodes are compared by address.
  EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Kbp::FapKbpTcamSmData"),
            FapKbpTcamSmData::_fwkType());
  EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Kbp::TcamSm"), kbpTcam->fwkType());
  EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Kbp::LsnSm"), kbpLsn->fwkType());
}

// An interface hands its object out as its own type and each of its bases, and refuses others by
// its type's name.
TEST_F(KbpMachineTypesTest, AnInterfaceGivesItsObjectAsEachTypeItIs) {
  Mox::Ptr<Mox::GenericIf> const record = call(tcam(), 262, Op::read, generic(fap(3)));
  struct Case {
    Mox::Ptr<Mox::GenericIf> generic;
    void const* object;
    std::vector<Mox::MoxType*> accepted;
    Mox::MoxType* refused;
    char const* name;
  };
  // The refused type is the sibling machine for each machine, and the machines' common base for
  // the record, which is no machine. The record's expected address comes from a direct call, so a
  // generic read that returned a copy would fail.
  std::vector<Case> const cases = {
      {tcam(),
       kbpTcam.get(),
       {TcamSm::_fwkType(), ResourceSm::_fwkType(), Mox::typeOf<Mox::PtrInterface>()},
       LsnSm::_fwkType(),
       "TcamSm"},
      {lsn(),
       kbpLsn.get(),
       {LsnSm::_fwkType(), ResourceSm::_fwkType(), Mox::typeOf<Mox::PtrInterface>()},
       TcamSm::_fwkType(),
       "LsnSm"},
      {record,
       kbpTcam->fapKbpTcamSmData(fap(3)).get(),
       {FapKbpTcamSmData::_fwkType(), Mox::typeOf<Mox::PtrInterface>()},
       ResourceSm::_fwkType(),
       "FapKbpTcamSmData"},
  };
  for (Case const& each : cases) {
    for (Mox::MoxType* const type : each.accepted) {
      EXPECT_EQ(each.generic->voidPtrIs(type), each.object) << each.name << " " << type->name();
    }
    // The message names the type of the object held, not the type asked for: asking the TCAM
    // machine for LsnSm gives "type: TcamSm".
    EXPECT_EQ(failureOf([&] { each.generic->voidPtrIs(each.refused); }),
              std::string("type: ") + each.name);
  }
}

// A record removed through reflection is made again where the machine sets it; until then the FAP
// has no free LSN bank. Only FAPs 0 to 95 have a record.
TEST_F(KbpMachineTypesTest, PerFapRecordsAreMadeAgainWhereTheMachineNeedsThem) {
  Mox::Ptr<Mox::GenericIf> const machine = tcam();
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(machine, 262, Op::count)), 96U);
  // A write with a one-key list returns that key's record, here with LSN banks 0 to 6 free. Two
  // keys in the list are refused.
  Mox::Ptr<Mox::GenericIf> const made = call(machine, 262, Op::write, {}, list({generic(fap(3))}));
  EXPECT_EQ(ReflectionTest::valueOf<LsnBankMap>(call(made, 131, Op::read)), LsnBankMap(0x7F));
  EXPECT_THROW(call(machine, 262, Op::write, {}, list({generic(fap(3)), generic(fap(4))})),
               Mox::UnknownArgException);

  call(machine, 262, Op::remove, generic(fap(3)));
  EXPECT_EQ(kbpTcam->lsnUnallocatedBanksOnFap(fap(3)), LsnBankMap());
  // A bank is free for all FAPs only if it is free on each of them, so FAP 3's missing record
  // empties this answer too.
  EXPECT_EQ(kbpTcam->lsnUnallocatedBanksOnFap(allFaps), LsnBankMap());
  // Methods are called with Op::read even where they change state; this one sets FAP 3's free map
  // and so makes its record again.
  call(machine, 263, Op::read, list({generic(fap(3)), generic(LsnBankMap(0x5))}));
  EXPECT_EQ(kbpTcam->fapKbpTcamSmData(fap(3))->lsnUnallocatedBanks(), LsnBankMap(0x5));
  EXPECT_THAT(
      [&] { call(machine, 263, Op::read, list({generic(fap(96)), generic(LsnBankMap())})); },
      RefusesWith("FAP 96 has no record"));
  // The removal left 95 records and the setter made FAP 3's again; the refused call for FAP 96
  // added none.
  EXPECT_EQ(kbpTcam->fapKbpTcamSmData().size(), 96U);
}

// A refused call changes nothing: a null batch, a short list, a FAP without a resource record.
TEST_F(KbpMachineTypesTest, RefusedCallsLeaveTheMachineAsItWas) {
  // W now holds bank 0, which gives the refused calls below a state they could damage.
  put(fap(0), W, 1);
  U32 const before = kbpFree(fap(0));
  Mox::Ptr<Mox::GenericIf> const machine = tcam();
  EXPECT_THAT(
      [&] {
        call(machine, 267, Op::read,
             list({nullptr, generic(Cmdpipe::Fapmask(fap(0))), generic(U8{1}), nullptr,
                   generic(false)}));
      },
      RefusesWith("doEnqueueProgramWrite: no batch"));
  // The list lacks the UDA bank, so the call fails on its arguments; the next one passes a bank
  // that is null and gets the operation's own refusal.
  EXPECT_THROW(call(machine, 266, Op::read, list({key(fap(0), W)})), Mox::TypeException);
  EXPECT_THAT(
      [&] { call(machine, 266, Op::read, list({key(fap(0), W), generic(UdaBank::null())})); },
      RefusesWith("doFreeUda: the null UDA bank"));
  // Each machine looks for the FAP's record in its own status, so both records have to go for both
  // refusals to be seen.
  tcamStatus->fapResourceStatusDel(fap(0));
  lsnStatus->fapResourceStatusDel(fap(0));
  EXPECT_THAT([&] { call(machine, 145, Op::read, list({key(fap(0), W)})); },
              RefusesWith("TcamSm: no record of FAP 0"));
  EXPECT_THAT([&] { call(lsn(), 146, Op::read, list({key(fap(0), W), generic(1)})); },
              RefusesWith("LsnSm: no record of FAP 0"));
  // The free banks are asked of the machine itself, as FAP 0's record in the status is gone by
  // now.
  EXPECT_EQ(kbpTcam->freeBanks(fap(0)), BankMap(before));
  EXPECT_EQ(kbpAllocation(fap(0), W), 0x1U);
}

// Cleared status pointers are bound again before the machine uses them.
TEST_F(KbpMachineTypesTest, ClearedStatusIsBoundAgain) {
  // Writing nullptr clears the pointer that a machine holds, not the status object, which the
  // fixture still has. The LSN status is cleared twice because each machine has its own pointer to
  // it.
  call(tcam(), 258, Op::write, {}, nullptr);
  call(tcam(), 259, Op::write, {}, nullptr);
  call(lsn(), 258, Op::write, {}, nullptr);
  put(fap(1), W, 2);
  EXPECT_EQ(kbpAllocation(fap(1), W), 0x3U);
  // The LSN machine is given a request of its own, so that it too has to bind its status before
  // the pointer is checked.
  call(lsn(), 145, Op::read, list({key(fap(1), W)}));
  EXPECT_EQ(kbpLsn->lsnStatus(), lsnStatus.get());
  EXPECT_EQ(kbpTcam->tcamStatus(), tcamStatus.get());
  EXPECT_EQ(kbpTcam->lsnStatus(), lsnStatus.get());
}

// A removed status is handed back once and the machine lets go of it; its next decision binds the
// status again.
TEST_F(KbpMachineTypesTest, ARemovedStatusIsHandedBackAndBoundAgain) {
  EXPECT_EQ(kbpTcam->tcamStatusDel(), tcamStatus);
  EXPECT_EQ(kbpTcam->lsnStatusDel(), lsnStatus);
  EXPECT_EQ(kbpLsn->lsnStatusDel(), lsnStatus);
  // The first call handed the pointer over, so a second one has nothing left to return.
  EXPECT_FALSE(kbpTcam->tcamStatusDel());
  EXPECT_FALSE(kbpLsn->lsnStatus());
  put(fap(1), W, 2);
  // Each machine binds its own pointers when it decides, so the LSN machine is asked directly.
  kbpLsn->doTryRequest({fap(1), W});
  EXPECT_EQ(kbpAllocation(fap(1), W), 0x3U);
  EXPECT_EQ(kbpTcam->tcamStatus(), tcamStatus.get());
  EXPECT_EQ(kbpTcam->lsnStatus(), lsnStatus.get());
  EXPECT_EQ(kbpLsn->lsnStatus(), lsnStatus.get());
}

// The generic call reaches the machine's own operations.
TEST_F(KbpMachineTypesTest, AGenericCallDoesWhatTheDirectOneDoes) {
  Mox::Ptr<Mox::GenericIf> const machine = tcam();
  // W takes UDA banks in pairs and the call returns the first of them. After a plain start that is
  // bank 224, offset 0 of LSN bank 7, so the run of two is 0x3.
  UdaBank const generic0 =
      ReflectionTest::valueOf<UdaBank>(call(machine, 265, Op::read, list({key(fap(2), W)})));
  Hardware::Kbp::UdaBankMap const taken =
      Hardware::Kbp::UdaBankMap::run(Hardware::Kbp::offsetOf(generic0), 2);
  EXPECT_TRUE(kbpTcam->udaBankMap(Hardware::Kbp::lsnOf(generic0)).contains(taken));
  // Naming the first bank frees the whole pair. The check before asks that both bits are set, the
  // one after that neither is, so a half-freed pair would fail.
  call(machine, 266, Op::read, list({key(fap(2), W), generic(generic0)}));
  EXPECT_FALSE(kbpTcam->udaBankMap(Hardware::Kbp::lsnOf(generic0)).intersects(taken));
  // First fit finds the freed pair again, so the direct call returns the same bank as the generic
  // one did.
  EXPECT_EQ(kbpTcam->doAllocateUda({fap(2), W}), generic0);

  TcamRequest request;
  // Banks 1 and 2 are marked in use in the request alone; no key holds them, so the answer 0x6 can
  // come only from the request passed in.
  request.kbpTcamInUseIs(Hardware::Kbp::TcamBankMap(0x6));
  EXPECT_EQ(
      ReflectionTest::valueOf<BankMap>(call(machine, 139, Op::read, list({generic(request)}))),
      BankMap(0x6));
  call(lsn(), 144, Op::read, list({key(fap(2), W)}));
  EXPECT_EQ(kbpLsn->releasedBanks(), BankMap());
}

}  // namespace
}  // namespace KbpTest
