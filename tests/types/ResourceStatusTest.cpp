/*
 * Tests the bank records kept per FAP and the three kinds of resource status that hold them: the
 * values they start with, the writes they refuse and the observers that a change reaches. The
 * watch classes turn handler calls into lines of text, and the fixture gathers the lines of all
 * its watches in one list, so a test checks the order across observers too. heard() empties that
 * list, so an expectation covers only the calls since the previous heard(). A missing or extra
 * line means that a notification was lost, or sent without a change.
 */
#include <utility>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "support/Recording.h"
#include "types/AradTcamStatus.h"
#include "types/KbpStatus.h"

namespace {

using Hardware::Kbp::LsnBank;
using Hardware::Kbp::TcamBank;
using Hardware::Kbp::UdaBank;
using Hardware::Kbp::UdaBankMap;
using Hardware::Pelo::FapId;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace Hardware::Pelo::AradTcam;

// Records the by-number hook as "#<id>" beside the named handler, so that a change that reaches
// the hook alone shows.
template <class Base>
class ByNumber : public Recording<Base> {
 public:
  using Recording<Base>::Recording;

  // The hook's line follows that of the named handler, so one change gives a pair such as
  // "numAllocRequests" and "#260". The numbers repeat between classes: 260 is numAllocRequests on
  // a FAP's record but fapResourceStatus on a status.
  void onAttributeChanged(Mox::AttributeId id, void const*) override {
    // The base class depends on the template parameter, so its note is found only through this.
    this->note(Mox::concat("#", id));
  }
};

// Observes a record through the base type, so it can watch an on-chip record as well, but then
// hears only the changes that the base declares.
class FapWatch : public ByNumber<FapResourceStatus::NotifieeConst> {
 public:
  using ByNumber::ByNumber;
  void onUnallocatedBanks() override { record("unallocatedBanks"); }
  void onNumAllocRequests() override { record("numAllocRequests"); }
  void onNumFreeRequests() override { record("numFreeRequests"); }
};

// Hears the base attribute unallocatedBanks as well as the two attributes that the on-chip record
// adds.
class FapAradTcamWatch : public ByNumber<FapAradTcamStatus::NotifieeConst> {
 public:
  using ByNumber::ByNumber;
  void onUnallocatedBanks() override { record("unallocatedBanks"); }
  void onBankOwnerBitmap() override { record("bankOwnerBitmap"); }
  void onBankDb(U8 bank) override { record(Mox::concat("bankDb ", bank)); }
};

// Watches the collection and not the records in it: a change inside a stored record gives no line
// here.
class StatusWatch : public ByNumber<ResourceStatus::NotifieeConst> {
 public:
  using ByNumber::ByNumber;
  void onMaxBankMap() override { record("maxBankMap"); }
  void onFapResourceStatus(FapId fap) override { record(Mox::concat("fapResourceStatus ", fap)); }
};

// onFapResourceStatus belongs to the resource status, so this watch also hears it from a status of
// another kind; onUdaInfo comes from a KBP TCAM status alone.
class TcamStatusWatch : public ByNumber<Hardware::Kbp::TcamStatus::NotifieeConst> {
 public:
  using ByNumber::ByNumber;
  void onFapResourceStatus(FapId fap) override { record(Mox::concat("fapResourceStatus ", fap)); }
  void onUdaInfo(TcamBank bank) override { record(Mox::concat("udaInfo ", bank)); }
};

// It does not override onFapResourceStatus, so that change reaches it only as "#260". The test of
// the sibling statuses relies on this to tell its lines from those of TcamStatusWatch.
class LsnStatusWatch : public ByNumber<Hardware::Kbp::LsnStatus::NotifieeConst> {
 public:
  using ByNumber::ByNumber;
  void onUdaBankMap(LsnBank lsn) override { record(Mox::concat("udaBankMap ", lsn)); }
};

class ResourceStatusTest : public testing::Test {
 protected:
  // Takes the entity as a plain interface pointer, so that a test can attach a watch to an entity
  // of another type than the watch is written for.
  template <class Watch>
  Mox::Ptr<Watch> watch(Mox::Ptr<Mox::PtrInterface const> const& entity) {
    return watching<Watch>(entity, calls);
  }
  Calls heard() { return std::exchange(calls, {}); }

  Calls calls;
};

TEST_F(ResourceStatusTest, EachKindStartsWithAllItsBanksFree) {
  Mox::Ptr<FapAradTcamStatus> const onChip = fapAradTcamStatusFactory(FapId(3));
  EXPECT_EQ(onChip->fapId(), FapId(3));
  EXPECT_EQ(onChip->name(), "");
  // A free map has one bit per bank: 16 here, 28 for a KBP TCAM record and 7 for an LSN record.
  // They are the same maps that the statuses below give as their maxBankMap.
  EXPECT_EQ(onChip->unallocatedBanks(), BankMap(0xFFFF));
  EXPECT_EQ(onChip->bankOwnerBitmap(), 0U);
  EXPECT_EQ(onChip->numAllocRequests(), 0U);
  EXPECT_EQ(onChip->numFreeRequests(), 0U);
  EXPECT_TRUE(onChip->bankDb().empty());
  // A bank without an entry reads as database 0, so this getter cannot tell a missing entry from a
  // stored 0.
  EXPECT_EQ(onChip->bankDb(4), Database(0));
  EXPECT_EQ(Hardware::Kbp::fapTcamStatusFactory(FapId(3))->unallocatedBanks(), BankMap(0x0FFFFFFF));
  EXPECT_EQ(Hardware::Kbp::fapLsnStatusFactory(FapId(3))->unallocatedBanks(), BankMap(0x7F));

  struct Case {
    Mox::Ptr<ResourceStatus> status;
    U32 type, maxBankMap;
  };
  for (Case const& c : {Case{aradTcamStatusFactory(), 0, 0xFFFF},
                        Case{Hardware::Kbp::tcamStatusFactory(), 1, 0x0FFFFFFF},
                        Case{Hardware::Kbp::lsnStatusFactory(), 3, 0x7F}}) {
    EXPECT_EQ(Mox::numberOf(c.status->type()), c.type);
    EXPECT_EQ(c.status->maxBankMap(), BankMap(c.maxBankMap)) << c.type;
    EXPECT_TRUE(c.status->fapResourceStatus().empty());
  }
}

TEST_F(ResourceStatusTest, ARecordsCountersWrapAndNotifyOnlyAChange) {
  Mox::Ptr<FapResourceStatus> const record = Hardware::Kbp::fapTcamStatusFactory(FapId(3));
  Mox::Ptr<FapWatch> const fapWatch = watch<FapWatch>(record);
  EXPECT_EQ(record->numAllocRequestsInc(1), 1U);
  // Adding 0 returns the count as it is and notifies no one.
  EXPECT_EQ(record->numAllocRequestsInc(0), 1U);
  record->numFreeRequestsIs(0xFFFFFFFF);
  // 0xFFFFFFFF + 3 wraps to 2 in 32 bits. Writing 2 again, like writing the map that the record
  // began with, is no change and adds no line.
  EXPECT_EQ(record->numFreeRequestsInc(3), 2U);
  record->numFreeRequestsIs(2);
  record->unallocatedBanksIs(BankMap(0x0FFFFFFF));
  EXPECT_THAT(heard(), ElementsAre("numAllocRequests", "#260", "numFreeRequests", "#261",
                                   "numFreeRequests", "#261"));
}

TEST_F(ResourceStatusTest, ARecordIsStoredUnderItsFapAndReplacedOnlyByAnotherObject) {
  Mox::Ptr<AradTcamStatus> const status = aradTcamStatusFactory();
  Mox::Ptr<StatusWatch> const statusWatch = watch<StatusWatch>(status);
  Mox::Ptr<FapAradTcamStatus> const first = fapAradTcamStatusFactory(FapId(5));
  Mox::Ptr<FapAradTcamStatus> const second = fapAradTcamStatusFactory(FapId(5));
  status->fapResourceStatusIs(first);
  // Neither a change inside the stored record nor storing the same object again counts as a change
  // of the collection; putting the second object in its place does.
  first->unallocatedBanksIs(BankMap(0x1));
  status->fapResourceStatusIs(first);
  status->fapResourceStatusIs(second);
  EXPECT_EQ(status->fapResourceStatus(FapId(5)), second);
  // Only the test's own pointer is left, as the status gave up its reference when second took the
  // place of first.
  EXPECT_EQ(first->references(), 1U);
  EXPECT_EQ(status->fapResourceStatus(FapId(6)), nullptr);
  // Deleting what is not there, by FAP or by the end iterator, returns null and adds no line.
  EXPECT_EQ(status->fapResourceStatusDel(FapId(6)), nullptr);
  EXPECT_EQ(status->fapResourceStatusDel(status->fapResourceStatus().end()), nullptr);
  EXPECT_THAT(heard(), ElementsAre("fapResourceStatus 5", "#260", "fapResourceStatus 5", "#260"));

  EXPECT_THAT([&] { status->fapResourceStatusIs(nullptr); },
              RefusesWith("null _fapResourceStatus parameter to mutator for "
                          "Hardware::Pelo::AradTcam::ResourceStatus::fapResourceStatus not "
                          "allowed\""));
  EXPECT_EQ(status->fapResourceStatus().size(), 1U);

  EXPECT_EQ(status->fapResourceStatusDel(FapId(5)), second);
  // This list also covers the refused null, which must have added no line.
  EXPECT_THAT(heard(), ElementsAre("fapResourceStatus 5", "#260"));
}

class FreeBanksTest : public ResourceStatusTest {
 protected:
  // The member initializers attach the watches before this body runs, so both insertions are heard
  // and their lines have to be dropped at the end.
  FreeBanksTest() {
    status->fapResourceStatusIs(fap5);
    // With this record present, a refusal of the all-FAP id cannot come from a missing record.
    status->fapResourceStatusIs(fapAradTcamStatusFactory(FapId::allFap()));
    heard();
  }

  Mox::Ptr<AradTcamStatus> status = aradTcamStatusFactory();
  Mox::Ptr<FapAradTcamStatus> fap5 = fapAradTcamStatusFactory(FapId(5));
  // The watches are declared after status and fap5 because members are initialized in order of
  // declaration and the watches need both.
  Mox::Ptr<StatusWatch> statusWatch = watch<StatusWatch>(status);
  Mox::Ptr<FapWatch> fapWatch = watch<FapWatch>(fap5);
};

TEST_F(FreeBanksTest, AFapsFreeBanksChangeInItsRecordAlone) {
  status->unallocatedBanksOnFapIs(FapId(5), BankMap(0x0F));
  status->unallocatedBanksOnFapIs(FapId(5), BankMap(0x0F));
  EXPECT_EQ(status->unallocatedBanksOnFap(FapId(5)), BankMap(0x0F));
  EXPECT_EQ(fap5->unallocatedBanks(), BankMap(0x0F));
  // One pair for two equal writes, and no line from statusWatch, because the record is changed in
  // place and not replaced.
  EXPECT_THAT(heard(), ElementsAre("unallocatedBanks", "#259"));
}

TEST_F(FreeBanksTest, OutOfRangeMapsAndFapsAreRefusedAndChangeNothing) {
  struct Case {
    U16 fap;
    U32 banks;
    char const* condition;
  };
  // The third case breaks two rules and is refused for its map, so the range is checked before the
  // FAP. 0x10000 is the first value above the on-chip maximum of 0xFFFF, and FAP 6 has no record.
  for (Case const& c :
       {Case{5, 0x10000, "v <= maxBankMap()"}, Case{0x7FE, 0x1, "fapId != FapId::allFap()"},
        Case{0x7FE, 0x10000, "v <= maxBankMap()"}, Case{6, 0x1, "fapResourceStatus(fapId)"}}) {
    EXPECT_THAT([&] { status->unallocatedBanksOnFapIs(FapId(c.fap), BankMap(c.banks)); },
                FailsAssertion(c.condition))
        << c.fap;
  }
  EXPECT_THAT([&] { status->unallocatedBanksOnFap(FapId::allFap()); },
              FailsAssertion("fapId != FapId::allFap()"));
  EXPECT_THAT([&] { status->unallocatedBanksOnFap(FapId(6)); },
              FailsAssertion("fapResourceStatus(fapId)"));
  // The records and their number are compared as well, since a setter that changed or created a
  // record before it failed would still pass the checks above.
  EXPECT_EQ(fap5->unallocatedBanks(), BankMap(0xFFFF));
  EXPECT_EQ(status->fapResourceStatus(FapId::allFap())->unallocatedBanks(), BankMap(0xFFFF));
  EXPECT_EQ(status->fapResourceStatus().size(), 2U);
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(ResourceStatusTest, TheOnChipRecordsOwnHandlersPassOverObserversOfTheBase) {
  Mox::Ptr<FapAradTcamStatus> const record = fapAradTcamStatusFactory(FapId(3));
  Mox::Ptr<FapWatch> const base = watch<FapWatch>(record);
  Mox::Ptr<FapAradTcamWatch> const derived = watch<FapAradTcamWatch>(record);
  // Both observers hear this base attribute, hence the two equal pairs. From bankOwnerBitmap on,
  // FapWatch does not even get the numbers 386 and 387.
  record->unallocatedBanksIs(BankMap(0x1));
  record->bankOwnerBitmapIs(0x3);
  record->bankOwnerBitmapIs(0x3);
  record->bankDbIs(2, Database(23));
  EXPECT_THAT(heard(), ElementsAre("unallocatedBanks", "#259", "unallocatedBanks", "#259",
                                   "bankOwnerBitmap", "#386", "bankDb 2", "#387"));
}

TEST_F(ResourceStatusTest, BankDbsAreRemovedOneByOneInCollectionOrder) {
  Mox::Ptr<FapAradTcamStatus> const record = fapAradTcamStatusFactory(FapId(3));
  Mox::Ptr<FapAradTcamWatch> const derived = watch<FapAradTcamWatch>(record);
  record->bankDbDelAll();
  for (U8 bank = 0; bank < 4; ++bank) record->bankDbIs(bank, Database(23));
  record->bankDbIs(1, Database(23));
  record->bankDbIs(1, Database(24));
  EXPECT_EQ(record->bankDb(1), Database(24));
  // Drops the lines of the insertions and of the replacement, so that the list below holds
  // removals alone.
  heard();
  // Bank 7 has no entry, so the deletion returns database 0 and adds no line.
  EXPECT_EQ(record->bankDbDel(7), Database(0));
  record->bankDbDelAll();
  // The banks go in the order in which the collection yields them, here 0, 2, 1, 3 and not by
  // number, each with its own pair of lines.
  EXPECT_THAT(heard(), ElementsAre("bankDb 0", "#387", "bankDb 2", "#387", "bankDb 1", "#387",
                                   "bankDb 3", "#387"));
  EXPECT_TRUE(record->bankDb().empty());
}

TEST_F(ResourceStatusTest, AnObserverOfAKbpStatusWatchesAnOnChipStatusAsAResourceStatus) {
  Mox::Ptr<AradTcamStatus> const status = aradTcamStatusFactory();
  Mox::Ptr<TcamStatusWatch> const kbpWatch = watch<TcamStatusWatch>(status);
  // The watch stays attached although an on-chip status is no KBP status: being a resource status
  // is enough.
  EXPECT_EQ(kbpWatch->notifier(), status.get());
  status->fapResourceStatusIs(fapAradTcamStatusFactory(FapId(1)));
  EXPECT_THAT(heard(), ElementsAre("fapResourceStatus 1", "#260"));

  // A FAP's record is no resource status at all, so the watch ends up with no notifier; it does
  // not keep the former one.
  kbpWatch->notifierIs(fapAradTcamStatusFactory(FapId(1)));
  EXPECT_EQ(kbpWatch->notifier(), nullptr);
}

// Observers of the two KBP statuses are siblings below the resource status: each watches the
// other as a resource status, and hears none of the other's own handlers, wherever it was before.
TEST_F(ResourceStatusTest, AKbpStatusPassesItsOwnHandlersOverTheObserversOfItsSibling) {
  Mox::Ptr<Hardware::Kbp::TcamStatus> const tcam = Hardware::Kbp::tcamStatusFactory();
  Mox::Ptr<Hardware::Kbp::LsnStatus> const lsn = Hardware::Kbp::lsnStatusFactory();
  Mox::Ptr<LsnStatusWatch> const lsnWatch = watch<LsnStatusWatch>(lsn);
  Mox::Ptr<TcamStatusWatch> const tcamWatch = watch<TcamStatusWatch>(lsn);
  // lsnWatch moves over first, so its lone "#260" comes before the pair of tcamWatch. For udaInfo
  // it gets no line at all, not even the number.
  lsnWatch->notifierIs(tcam);
  tcamWatch->notifierIs(tcam);
  tcam->udaInfoIs(KbpTcamUdaInfo(Database(23), 7, TcamBank(4), UdaBank(100)));
  tcam->fapResourceStatusIs(Hardware::Kbp::fapTcamStatusFactory(FapId(1)));
  EXPECT_THAT(heard(), ElementsAre("udaInfo 4", "#386", "#260", "fapResourceStatus 1", "#260"));

  tcamWatch->notifierIs(lsn);
  // lsnWatch is still on tcam, and tcamWatch, though back on lsn, is passed over for udaBankMap,
  // so no one hears this write.
  lsn->udaBankMapIs(LsnBank(2), UdaBankMap(0x1));
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(ResourceStatusTest, UdaInfoIsKeptUnderItsOwnTcamBank) {
  Mox::Ptr<Hardware::Kbp::TcamStatus> const status = Hardware::Kbp::tcamStatusFactory();
  Mox::Ptr<TcamStatusWatch> const kbpWatch = watch<TcamStatusWatch>(status);
  KbpTcamUdaInfo const info(Database(23), 7, TcamBank(4), UdaBank(100));
  // The bank is part of the value and serves as the key, so this info lands under bank 4. Writing
  // an equal info again adds no line.
  status->udaInfoIs(info);
  status->udaInfoIs(info);
  EXPECT_EQ(status->udaInfo(TcamBank(4)), info);
  EXPECT_EQ(status->udaInfo(TcamBank(5)), KbpTcamUdaInfo(Database(0), 0, TcamBank(0), UdaBank(0)));
  EXPECT_EQ(status->udaInfoDel(TcamBank(4)), info);
  // The second deletion finds nothing, returns the default info and stays silent.
  EXPECT_EQ(status->udaInfoDel(TcamBank(4)), KbpTcamUdaInfo());
  EXPECT_THAT(heard(), ElementsAre("udaInfo 4", "#386", "udaInfo 4", "#386"));
}

TEST_F(ResourceStatusTest, UdaBankMapsAreKeptPerLsnBank) {
  Mox::Ptr<Hardware::Kbp::LsnStatus> const status = Hardware::Kbp::lsnStatusFactory();
  Mox::Ptr<LsnStatusWatch> const lsnWatch = watch<LsnStatusWatch>(status);
  EXPECT_EQ(status->udaBankMap(LsnBank(7)), UdaBankMap(0));
  status->udaBankMapIs(LsnBank(7), UdaBankMap(0xFF));
  status->udaBankMapIs(LsnBank(7), UdaBankMap(0xFF));
  status->udaBankMapIs(LsnBank(2), UdaBankMap(0x1));
  status->udaBankMapDelAll();
  // udaBankMapDelAll has already removed this bank, so the deletion returns an empty map and adds
  // no line.
  EXPECT_EQ(status->udaBankMapDel(LsnBank(7)), UdaBankMap(0));
  // Four pairs: the insertions of 7 and 2, then the removals of 2 and 7. The equal write adds
  // none.
  EXPECT_THAT(heard(), ElementsAre("udaBankMap 7", "#386", "udaBankMap 2", "#386", "udaBankMap 2",
                                   "#386", "udaBankMap 7", "#386"));
}

}  // namespace
