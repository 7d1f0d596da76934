// The resource machines as generic clients see them: numbers and names, what reflection may not
// change, and calls that reach the machine as a direct call does.

#include <algorithm>

#include <gmock/gmock.h>

#include "mox/Introspection.h"
#include "support/AllocFixture.h"
#include "support/Reflection.h"

namespace AllocTest {
namespace {

using namespace ReflectionTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Throws;

// Database 5 is described before start(), so requests for it can be decided from the first put of
// a test.
class ResourceMachineTypesTest : public AllocFixture {
 protected:
  ResourceMachineTypesTest() {
    commonDbInfo(db(5), {});
    start();
  }

  // Wraps the fixture's own machine, so a change made through the handle shows in aradTcam and the
  // other way round. With isConst the handle is read-only, and writes and decisions through it
  // throw.
  Mox::Ptr<Mox::GenericIf> machine(bool isConst = false) const {
    return genericOf(aradTcam, isConst);
  }

  Mox::Ptr<Mox::GenericIf> key(FapId fapId, Database database) const {
    return generic(TcamReqKey(fapId, database));
  }
};

// An id of 0 marks a member that has a name but no number of its own.
struct Named {
  char const* name;
  Mox::AttributeId id;
};

// Through the on-chip machine's interface: the base's members, the operations it replaces, and
// its own.
constexpr Named aradTcamSmNames[] = {
    {"type", 130},
    {"maxBankMap", 131},
    {"localConfig", 132},
    {"localStatus", 133},
    {"pmfInfo", 134},
    {"resourceStatus", 135},
    {"hwPeloStatus", 136},
    {"cmdRingConfig", 137},
    {"dataDmaAddr", 138},
    {"requestInUse", 139},
    {"localGrantInit", 143},
    {"doDeleteRequest", 144},
    {"doTryRequest", 145},
    {"doTryAllocateBanks", 146},
    {"doEnqueueResetBanks", 150},
    {"freeBanksIs", 151},
    {"freeBanks", 152},
    {"grantedBanks", 153},
    {"releasedBanks", 154},
    {"resourceSmFapData", 155},
    {"doBaseInit", 156},
    {"allFapMaxBankMap", 258},
    {"aradTcamStatus", 259},
    {"doEnqueueProfileWrite", 260},
    {"resetJerichoExtraBanks", 261},
    {"sharedDbs", 262},
    {"updateTcamSharedDbs", 263},
    {"initialized", 264},
    {"handleInitialized", 265},
    {"hasNotificationActiveIs", 0},
    {"moxDoZombieReactors", 0},
    {"moxFwkActivity", 0},
};

TEST_F(ResourceMachineTypesTest, NamesAndNumbersAgreeBothWays) {
  Mox::Ptr<Mox::GenericIf> const sm = machine();
  Mox::MoxType const& type = *AradTcamSm::_fwkType();
  for (Named const& named : aradTcamSmNames) {
    EXPECT_EQ(sm->attributeId(named.name), named.id) << named.name;
    // Several members share 0, so it cannot be turned back into one name; for those only the way
    // from name to number is checked.
    if (named.id != 0) {
      EXPECT_EQ(type.attributeName(named.id), named.name) << named.id;
    }
  }
  // Numbering is per type: the record of a FAP starts again at 130, a number that means type on
  // the machine itself.
  Mox::Ptr<Mox::GenericIf> const record = call(sm, 155, Op::read, generic(fap(4)));
  EXPECT_EQ(record->attributeId("fapId"), 130);
  EXPECT_EQ(record->attributeId("freeBanks"), 131);
  EXPECT_EQ(Mox::MoxType::typeNode("Hardware::Pelo::AradTcam::AradTcamSm"), &type);
  EXPECT_EQ(aradTcam->fwkType(), &type);
}

TEST_F(ResourceMachineTypesTest, TheRegistrationNumbersTheBaseWithoutGapsAndClosesItsScopes) {
  Mox::MoxType const& base = *ResourceSm::_fwkType();
  std::vector<Mox::AttributeId> numbered;
  std::vector<Mox::AttributeId> framework;
  // Splits the queue by number: members with a nonzero id must form the run checked below, and
  // those with 0 are merely counted.
  for (auto const& attr : base.attributeQueue()) {
    (attr->id() ? numbered : framework).push_back(attr->id());
  }
  // Twenty-seven numbers from 130 give 130 to 156, so the last one is doBaseInit. The on-chip
  // machine's own members begin later, at 258.
  std::vector<Mox::AttributeId> expected(27);
  std::ranges::generate(expected, [id = 130]() mutable { return id++; });
  EXPECT_THAT(numbered, ElementsAreArray(expected));
  EXPECT_EQ(framework.size(), 3U);

  Mox::MoxAttr const& scope = base.attrScope();
  EXPECT_EQ(scope.attr("maxBankMap")->flags(), (Mox::MoxAttr::AttrFlags{0x222101, 0x400}));
  EXPECT_EQ(scope.attr("localConfig")->flags(), (Mox::MoxAttr::AttrFlags{0x8222103, 0x400}));
  EXPECT_EQ(scope.attr("requestInUse")->flags(), (Mox::MoxAttr::AttrFlags{0x22001, 0x400}));
  EXPECT_EQ(scope.attr("doTryRequest")->flags(), (Mox::MoxAttr::AttrFlags{0x20001, 0x400}));
  EXPECT_EQ(scope.attr("moxDoZombieReactors")->flags(), (Mox::MoxAttr::AttrFlags{0x1, 0x400}));
  EXPECT_EQ(scope.attr("moxDoZombieReactors")->parameters(),
            (std::vector<Mox::MoxAttr::Parameter>{{"on", "bool"}}));
  Mox::MoxAttr const& records = *scope.attr("resourceSmFapData");
  EXPECT_EQ(records.flags(), (Mox::MoxAttr::AttrFlags{0x9a22101, 0x10000400}));
  EXPECT_EQ(records.keyName(), "fapId");
  EXPECT_EQ(records.introspectionFlags(), 0x22U);
  EXPECT_EQ(
      scope.attr("doEnqueueResetBanks")->parameters(),
      (std::vector<Mox::MoxAttr::Parameter>{{"cmds", "Hardware::Pelo::AradTcam::TcamDownloadCmds"},
                                            {"bankMap", "Hardware::Pelo::AradTcam::BankMap"},
                                            {"fapmask", "Cmdpipe::Fapmask"}}));
  EXPECT_EQ(base.typeFlags().word, 0U);
  EXPECT_EQ(AradTcamSm::_fwkType()->typeFlags().word, 0x2000000000000000U);
  // The on-chip machine leaves the declaration of generic-interface support to its base.
  EXPECT_TRUE(base.hasGenericIfSupport());
  EXPECT_FALSE(AradTcamSm::_fwkType()->hasGenericIfSupport());
  // A replacement keeps the base's number but not its flags.
  EXPECT_EQ(AradTcamSm::_fwkType()->attrScope().attr("requestInUse")->flags(),
            (Mox::MoxAttr::AttrFlags{0x20001, 0x400}));

  // The journal is one global sequence, so the search first finds where ResourceSm opens and looks
  // for its exit only from there on.
  std::vector<Mox::String8> const& journal =
      Mox::IntrospectionReactor::global()->target()->journal();
  auto const start = std::ranges::find(journal, "type ResourceSm base none");
  ASSERT_NE(start, journal.end());
  auto const end = std::find(start, journal.end(), "exit ResourceSm");
  ASSERT_NE(end, journal.end());
  // The type closes first and then its enclosing namespaces from the inside out; a scope left open
  // would break this run of four.
  EXPECT_THAT(std::vector<Mox::String8>(end, end + 4),
              ElementsAre("exit ResourceSm", "exit AradTcam", "exit Pelo", "exit Hardware"));
}

// The bounds, the result registers and the working records are the machine's to keep.
TEST_F(ResourceMachineTypesTest, ReflectionOnlyReadsTheBoundsAndTheWorkingState) {
  Mox::Ptr<Mox::GenericIf> const sm = machine();
  EXPECT_EQ(ReflectionTest::valueOf<BankMap>(call(sm, 131, Op::read)), BankMap(0xFFFF));
  // The value 0x1FFFF reaches one bank past the bound 0xFFFF, yet the expected exception is the
  // one for an unsupported operation: these members take no write at all, whatever the value.
  for (Mox::AttributeId const id : {131, 153, 154}) {
    EXPECT_THROW(call(sm, id, Op::write, {}, generic(BankMap(0x1FFFF))),
                 Mox::OpNotSupportedException)
        << id;
  }
  EXPECT_THROW(call(sm, 155, Op::write, {}, list({generic(fap(3))})), Mox::OpNotSupportedException);
  EXPECT_THROW(call(sm, 155, Op::remove, generic(fap(3))), Mox::OpNotSupportedException);
  // Still 96 records, so neither the refused replacement of the whole collection nor the refused
  // removal took effect halfway.
  EXPECT_EQ(ReflectionTest::valueOf<U32>(call(sm, 155, Op::count)), 96U);
  EXPECT_EQ(aradTcam->maxBankMap(), BankMap(0xFFFF));
}

// A refused call changes nothing: a short list, an input that reflection cleared, a FAP without a
// record.
TEST_F(ResourceMachineTypesTest, RefusedCallsLeaveTheMachineAsItWas) {
  Mox::Ptr<Mox::GenericIf> const sm = machine();
  put(fap(1), db(5), 2);
  // Two of sixteen banks are taken, which leaves 0xFFFF without 0x3, or 0xFFFC. The value is
  // compared again after all the refusals.
  U32 const before = freeBanks(fap(1));

  // Both lists are one argument short: doTryRequest needs a key, and doTryAllocateBanks needs a
  // number of banks after it.
  EXPECT_THROW(call(sm, 145, Op::read, list({})), Mox::TypeException);
  EXPECT_THROW(call(sm, 146, Op::read, list({key(fap(1), db(5))})), Mox::TypeException);
  // Here an element is present but null, which is a RangeException and not the TypeException of a
  // short list.
  EXPECT_THROW(
      call(sm, 261, Op::read,
           list({nullptr, generic(AradBankMap(0xC000)), generic(Cmdpipe::Fapmask(fap(1)))})),
      Mox::RangeException);

  call(sm, 133, Op::write, {}, nullptr);
  EXPECT_THAT([&] { call(sm, 145, Op::read, list({key(fap(1), db(5))})); },
              RefusesWith("AradTcamSm: no localStatus"));
  // The status is put back so that the next refusals come from the absent FAP records and not from
  // the cleared input.
  call(sm, 133, Op::write, {}, genericOf(localStatus));

  // This removes the published record in the local status. The machine's working record of FAP 1
  // stays, which is why its free banks can still be read and compared at the end.
  localStatus->resource(ResourceType::aradTcam)->fapResourceStatusDel(fap(1));
  EXPECT_THAT([&] { call(sm, 145, Op::read, list({key(fap(1), db(5))})); },
              RefusesWith("AradTcamSm: no record of FAP 1"));
  EXPECT_THAT([&] { call(sm, 145, Op::read, list({key(fap(100), db(5))})); },
              RefusesWith("FAP 100 has no record"));
  EXPECT_EQ(aradTcam->freeBanks(fap(1)), BankMap(before));
  EXPECT_EQ(allocation(fap(1), db(5)), 0x3U);
}

// A cleared resource status is bound again from the local status before the machine uses it.
TEST_F(ResourceMachineTypesTest, AClearedResourceStatusIsBoundAgain) {
  Mox::Ptr<Mox::GenericIf> const sm = machine();
  // The base and the on-chip machine each hold a handle to the same status object, so both are
  // cleared. The put that follows has to bind both again before it can grant a bank.
  call(sm, 135, Op::write, {}, nullptr);
  call(sm, 259, Op::write, {}, nullptr);
  put(fap(2), db(5), 1);
  EXPECT_EQ(allocation(fap(2), db(5)), 0x1U);
  EXPECT_EQ(aradTcam->resourceStatus(), localStatus->resource(ResourceType::aradTcam));
  EXPECT_EQ(aradTcam->aradTcamStatus(), localStatus->resource(ResourceType::aradTcam));
}

// The generic call runs the machine's own versions, as the allocation machine's calls do.
TEST_F(ResourceMachineTypesTest, AGenericDecisionDoesWhatTheDirectOneDoes) {
  put(fap(0), db(5), 2);
  Mox::Ptr<Mox::GenericIf> const sm = machine();
  TcamReqKey const fap0db5(fap(0), db(5));
  EXPECT_EQ(ReflectionTest::valueOf<TcamAllocationResult>(
                call(sm, 145, Op::read, list({key(fap(0), db(5))}))),
            TcamAllocationResult::granted);
  EXPECT_EQ(ReflectionTest::valueOf<BankMap>(call(sm, 153, Op::read)), BankMap(0x3));
  // Attribute 147 gets the key, the result and the present grant, the same three arguments as the
  // direct doUpdateStatus call below, so the two returned grants can be compared.
  LocalTcamGrant const updated = ReflectionTest::valueOf<LocalTcamGrant>(
      call(sm, 147, Op::read,
           list({key(fap(0), db(5)), generic(TcamAllocationResult::granted),
                 generic(localStatus->grant(fap0db5))})));
  EXPECT_EQ(aradTcam->doTryRequest(fap0db5), TcamAllocationResult::granted);
  EXPECT_EQ(
      aradTcam->doUpdateStatus(fap0db5, TcamAllocationResult::granted, localStatus->grant(fap0db5)),
      updated);
  EXPECT_EQ(updated.allocation(), AradBankMap(0x3));
  // The same request has now been decided by the put, by the generic call and by the direct call,
  // yet only 0x3 is missing from 0xFFFF. Deciding again must not take further banks.
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFCU);

  // Attribute 144 is doDeleteRequest, which gives 0x3 back and makes the map whole again.
  call(sm, 144, Op::read, list({key(fap(0), db(5))}));
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);

  // A read-only handle neither writes nor decides.
  Mox::Ptr<Mox::GenericIf> const readOnly = machine(true);
  EXPECT_THAT([&] { call(readOnly, 131, Op::write, {}, generic(BankMap(1))); },
              Throws<Mox::ConstException>());
  EXPECT_THAT([&] { call(readOnly, 145, Op::read, list({key(fap(0), db(5))})); },
              Throws<Mox::ConstException>());
  EXPECT_EQ(freeBanks(fap(0)), 0xFFFFU);
  // Reading works on a read-only handle. The register still shows 0x3 because the deletion
  // returned the banks without resetting the result of the last grant.
  EXPECT_EQ(ReflectionTest::valueOf<BankMap>(call(readOnly, 153, Op::read)), BankMap(0x3));
}

}  // namespace
}  // namespace AllocTest
