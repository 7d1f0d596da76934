/*
 * Drives a LocalStatus through its mutators and checks what it stores and which notifications it
 * sends. StatusWatch turns each notification into a short text in the fixture's shared call list,
 * and heard() hands that list over and empties it, so the order of mutation, heard() and
 * expectation matters. Some tests also give the watch an action, which runs inside a notification
 * after its text is recorded; that is how they look at the state in mid-change, throw, delete
 * further grants or drop the status itself.
 */
#include <set>
#include <utility>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "support/Recording.h"
#include "support/Reflection.h"
#include "types/AradTcamStatus.h"
#include "types/KbpStatus.h"
#include "types/LocalStatus.h"

namespace {

using Hardware::Pelo::AllFapIdIter;
using Hardware::Pelo::FapId;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace Hardware::Pelo::AradTcam;

// Records each change by the attribute's name, with the key where there is one.
class StatusWatch : public Recording<LocalStatus::NotifieeConst> {
 public:
  using Recording::Recording;

  void onVersion() override { record("version"); }
  void onResource(ResourceType type) override { record(Mox::concat("resource ", type)); }
  void onNumNopRequests() override { record("numNopRequests"); }
  void onNumIgnoredRequests() override { record("numIgnoredRequests"); }
  void onNumSuccessGrants() override { record("numSuccessGrants"); }
  void onNumFailedGrants() override { record("numFailedGrants"); }
  void onGrant(TcamReqKey const& key) override {
    record(Mox::concat("grant ", key.fapId(), '/', key.db()));
  }
  void onInvariantDb(Database db) override { record(Mox::concat("invariantDb ", db)); }
  void onLocalDbInfo(Database db) override { record(Mox::concat("localDbInfo ", db)); }
};

class LocalStatusTest : public testing::Test {
 protected:
  // Only the key and the reset banks vary, so two grants for the same FAP and database are equal
  // unless resetBanks differs. The tests use that to tell a repeated write from a real change.
  static LocalTcamGrant grantFor(U16 fap, U32 db, AradBankMap resetBanks = {}) {
    return {{FapId(fap), Database(db)}, 1, "acl", {}, AradBankMap(0x1), {}, {}, {}, resetBanks};
  }
  // A second call with the default arguments asks for the very same member, while another
  // ownerBits or storage asks for key 23 with values that conflict.
  Mox::Ptr<LocalDbInfo> dbInfo23(OwnerBits ownerBits = OwnerBits(1),
                                 DbStorage storage = DbStorage::onChip) {
    return status->localDbInfoIs(Database(23), storage, DbKeySize(3), AradBankMap(0x3), ownerBits,
                                 Database(0));
  }
  // std::exchange returns the texts gathered so far and leaves the list empty, so an expectation
  // sees just the changes since the previous call.
  Calls heard() { return std::exchange(calls, {}); }

  // Declared before the watch, which is given this list when it is made, and destroyed after it.
  Calls calls;
  Mox::Ptr<LocalStatus> status =
      localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr);
  Mox::Ptr<StatusWatch> watch = watching<StatusWatch>(status, calls);
};

TEST_F(LocalStatusTest, GrantsNotifyEachChangeUnderTheirOwnKey) {
  EXPECT_EQ(status->grant({FapId(5), Database(23)}), LocalTcamGrant());
  status->grantIs(grantFor(5, 23));
  // Equal to what is stored, so it is silent. The third write differs in its reset banks alone and
  // is heard, which makes two notifications for three writes.
  status->grantIs(grantFor(5, 23));
  status->grantIs(grantFor(5, 23, AradBankMap(0x1)));
  EXPECT_THAT(heard(), ElementsAre("grant 5/23", "grant 5/23"));
  EXPECT_EQ(status->grant({FapId(5), Database(23)}).resetBanks(), AradBankMap(0x1));

  // FAP 6 has no grant: the deletion returns the default grant and notifies nobody.
  EXPECT_EQ(status->grantDel({FapId(6), Database(23)}), LocalTcamGrant());
  EXPECT_THAT(heard(), IsEmpty());
  status->grantIs(grantFor(0, 2));
  status->grantIs(grantFor(0, 1));
  heard();
  status->grantDelAll();
  // The order is the collection's own: 5/23 was inserted first yet comes last, and 0/2 precedes
  // 0/1, so it is neither insertion nor key order.
  EXPECT_THAT(heard(), ElementsAre("grant 0/2", "grant 0/1", "grant 5/23"));
  EXPECT_TRUE(status->grant().empty());
}

// The keys that the index holds, and those of the recorded grants that cover a FAP 0 to 95.
std::set<TcamReqKey> indexedKeys(LocalStatus const& status) {
  // The index keeps all-FAP grants apart from those of single FAPs. Both go into one set, so the
  // result can be compared with coveringKeys() whatever the order in either.
  GrantsByFap const& index = status.grantsByFap();
  std::set<TcamReqKey> keys(index.allFap().begin(), index.allFap().end());
  for (FapId const fap : AllFapIdIter()) {
    keys.insert(index.oneFap(fap).begin(), index.oneFap(fap).end());
  }
  return keys;
}

std::set<TcamReqKey> coveringKeys(LocalStatus const& status) {
  std::set<TcamReqKey> keys;
  for (auto const& [key, grant] : status.grant()) {
    // FAP 200 is neither supported nor the all-FAP value, so its grant stays in grant() but is not
    // expected in the index.
    if (key.fapId().isSupported() || key.fapId().isAllFap()) keys.insert(key);
  }
  return keys;
}

TEST_F(LocalStatusTest, TheGrantsByFapMatchTheGrantsAtEachNotification) {
  using namespace ReflectionTest;
  unsigned mismatches = 0;
  // Runs within each notification, so the index has to be up to date before a handler is called,
  // not just once the mutator has returned.
  watch->action = [&] {
    if (indexedKeys(*status) != coveringKeys(*status)) ++mismatches;
  };
  for (U16 const fap : {U16{5}, FapId::allFap().value(), U16{200}})
    status->grantIs(grantFor(fap, 23));
  status->grantIs(grantFor(5, 1));
  Mox::Ptr<Mox::GenericIf> const writable = genericOf(status);
  // 268 is the number of the grant attribute. The write passes no key because the grant carries
  // its own, 7/3, while the removal needs one. Both must update the index as the direct mutators
  // do.
  call(writable, 268, Op::write, nullptr, generic(grantFor(7, 3)));
  call(writable, 268, Op::remove, generic(TcamReqKey(FapId(5), Database(23))));
  EXPECT_THAT(status->grantsByFap().oneFap(FapId(5)),
              ElementsAre(TcamReqKey(FapId(5), Database(1))));
  EXPECT_THAT(status->grantsByFap().oneFap(FapId(7)),
              ElementsAre(TcamReqKey(FapId(7), Database(3))));
  EXPECT_THAT(status->grantsByFap().allFap(),
              ElementsAre(TcamReqKey(FapId::allFap(), Database(23))));

  status->grantDelAll();
  EXPECT_THAT(indexedKeys(*status), IsEmpty());
  // Six changes came before the deletion: four direct writes, a generic write and a generic
  // removal. They left 5/1, 7/3, 200/23 and the all-FAP grant, whose deletions bring the total to
  // 10.
  EXPECT_EQ(heard().size(), 10U);
  EXPECT_EQ(mismatches, 0U);
}

TEST_F(LocalStatusTest, CountersWrapAtThirtyTwoBitsAndNotifyOnlyAChange) {
  struct Counter {
    U32 (LocalStatus::*inc)(U32);
    void (LocalStatus::*set)(U32);
    U32 (LocalStatus::*get)() const;
    char const* name;
  };
  for (Counter const c : {
           Counter{&LocalStatus::numNopRequestsInc, &LocalStatus::numNopRequestsIs,
                   &LocalStatus::numNopRequests, "numNopRequests"},
           Counter{&LocalStatus::numIgnoredRequestsInc, &LocalStatus::numIgnoredRequestsIs,
                   &LocalStatus::numIgnoredRequests, "numIgnoredRequests"},
           Counter{&LocalStatus::numSuccessGrantsInc, &LocalStatus::numSuccessGrantsIs,
                   &LocalStatus::numSuccessGrants, "numSuccessGrants"},
           Counter{&LocalStatus::numFailedGrantsInc, &LocalStatus::numFailedGrantsIs,
                   &LocalStatus::numFailedGrants, "numFailedGrants"},
       }) {
    LocalStatus& s = *status;
    EXPECT_EQ((s.*c.get)(), 0U);
    // Adding 0 or setting the current value is no change and must stay silent.
    EXPECT_EQ((s.*c.inc)(0), 0U);
    (s.*c.set)(0);
    EXPECT_THAT(heard(), IsEmpty()) << c.name;
    (s.*c.set)(0xFFFFFFFF);
    // The counter wraps: 0xFFFFFFFF + 1 gives 0, and 3 more give 3. With the setter before them,
    // that makes three changes.
    EXPECT_EQ((s.*c.inc)(1), 0U);
    EXPECT_EQ((s.*c.inc)(3), 3U);
    EXPECT_THAT(heard(), ElementsAre(c.name, c.name, c.name));
    (s.*c.set)(0);
    // Going back from 3 to 0 notifies as well; that text is dropped so the next counter starts
    // with an empty list.
    heard();
  }
}

TEST_F(LocalStatusTest, NumGrantsCountsSuccessfulAndFailedGrantsOnly) {
  status->numSuccessGrantsInc(3);
  status->numFailedGrantsInc(2);
  status->numNopRequestsInc(7);
  status->numIgnoredRequestsInc(4);
  EXPECT_EQ(status->numGrants(), 5U);
  // The sum wraps like its parts: 0xFFFFFFFF successful plus 2 failed grants give 1.
  status->numSuccessGrantsIs(0xFFFFFFFF);
  EXPECT_EQ(status->numGrants(), 1U);
}

TEST_F(LocalStatusTest, TheVersionCountsInSixtyFourBitsThroughTheEntitysOnVersion) {
  EXPECT_EQ(status->versionInc(1), 1U);
  EXPECT_EQ(status->versionInc(0), 1U);
  status->versionIs(1);
  EXPECT_THAT(heard(), ElementsAre("version"));
  status->versionIs(0xFFFFFFFFFFFFFFFF);
  // The largest 64-bit value plus 2 wraps to 1.
  EXPECT_EQ(status->versionInc(2), 1U);
  EXPECT_THAT(heard(), ElementsAre("version", "version"));

  // The handler is the entity observer's own: one that knows no LocalStatus hears it too.
  struct EntityWatch : Recording<Mox::Entity::NotifieeConst> {
    using Recording::Recording;
    void onVersion() override { record("entity version"); }
  };
  Mox::Ptr<EntityWatch> const entityWatch = watching<EntityWatch>(status, calls);
  status->versionInc(1);
  // Both watches append to the same list, so one change shows up twice, the earlier watch first.
  EXPECT_THAT(heard(), ElementsAre("version", "entity version"));
}

TEST_F(LocalStatusTest, AnInvariantDbMemberExistsEvenWithAFalseFlag) {
  EXPECT_FALSE(status->invariantDb(Database(5)));
  // An absent member already reads as false, but writing false creates it, and that is a change.
  // The second write finds the same flag and is silent.
  status->invariantDbIs(Database(5), false);
  status->invariantDbIs(Database(5), false);
  EXPECT_THAT(heard(), ElementsAre("invariantDb 5"));
  EXPECT_EQ(status->invariantDb().size(), 1U);
  status->invariantDbIs(Database(5), true);
  EXPECT_TRUE(status->invariantDb(Database(5)));
  EXPECT_TRUE(status->invariantDbDel(Database(5)));
  EXPECT_FALSE(status->invariantDbDel(Database(5)));
  EXPECT_THAT(heard(), ElementsAre("invariantDb 5", "invariantDb 5"));
}

TEST_F(LocalStatusTest, AResourceIsKeptUnderItsTypeAndReplacedOnlyByAnotherObject) {
  Mox::Ptr<Hardware::Kbp::TcamStatus> const kbp = Hardware::Kbp::tcamStatusFactory();
  Mox::Ptr<Hardware::Kbp::TcamStatus> const replacement = Hardware::Kbp::tcamStatusFactory();
  // No key is passed: the status files a resource under the object's own type, here kbpTcam. The
  // same object again is silent, while `replacement` takes over the entry and is heard.
  status->resourceIs(kbp);
  status->resourceIs(kbp);
  status->resourceIs(replacement);
  status->resourceIs(aradTcamStatusFactory());
  EXPECT_THAT(heard(), ElementsAre("resource kbpTcam", "resource kbpTcam", "resource aradTcam"));
  EXPECT_EQ(status->resource(ResourceType::kbpTcam), replacement);
  // The test's own pointer is the one reference left, so the collection released the object it
  // replaced.
  EXPECT_EQ(kbp->references(), 1U);
  EXPECT_EQ(status->resource(ResourceType::kbpUda), nullptr);
  EXPECT_EQ(status->resourceDel(ResourceType::kbpLsn), nullptr);

  // The key comes from the object, so a null one has no entry to go to. It is refused before
  // anything changes: kbpTcam and aradTcam remain.
  EXPECT_THAT([this] { status->resourceIs(nullptr); },
              RefusesWith("null _resource parameter to mutator for "
                          "Hardware::Pelo::AradTcam::LocalStatus::resource not allowed\""));
  EXPECT_EQ(status->resource().size(), 2U);
  EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(LocalStatusTest, ADbInfoMemberIsMadeOnceAndAskingAgainWithOtherValuesIsRefused) {
  Mox::Ptr<LocalDbInfo> const member = dbInfo23();
  EXPECT_THAT(heard(), ElementsAre("localDbInfo 23"));
  EXPECT_EQ(member->name(), "23");
  EXPECT_EQ(member->parent(), status.get());
  EXPECT_EQ(member->parentAttrId(), LocalStatus::localDbInfoAttr);
  EXPECT_EQ(dbInfo23(), member);
  EXPECT_THAT(heard(), IsEmpty());

  EXPECT_THAT([this] { dbInfo23(OwnerBits(2)); },
              testing::ThrowsMessage<Mox::NameInUseException>(
                  "Reinstantiating the entity with name '23' where constructor parameter "
                  "attribute _ownerBits has a different value of 2 than the current value of 1 "
                  "not allowed"));
  // Storage and owner bits both differ, and the refusal names the storage, which stands earlier in
  // the parameter list.
  EXPECT_THAT([this] { dbInfo23(OwnerBits(2), DbStorage::kbp); },
              testing::ThrowsMessage<Mox::NameInUseException>(testing::HasSubstr("_storage")));
  EXPECT_EQ(status->localDbInfo(Database(23)), member);
  EXPECT_EQ(member->ownerBits(), OwnerBits(1));
  EXPECT_THAT(heard(), IsEmpty());

  // Deletion hands back the member and clears its parent, while `member` keeps the object alive. A
  // second deletion returns null in silence.
  EXPECT_EQ(status->localDbInfoDel(Database(23)), member);
  EXPECT_EQ(member->parent(), nullptr);
  EXPECT_EQ(status->localDbInfoDel(Database(23)), nullptr);
  EXPECT_THAT(heard(), ElementsAre("localDbInfo 23"));
}

TEST_F(LocalStatusTest, DestructionDetachesTheDbInfosAndTellsWhoStillWatches) {
  Mox::Ptr<LocalDbInfo> const member = dbInfo23();
  heard();
  // A weak watch does not keep the status alive, so clearing the fixture's pointer drops the last
  // reference and destroys it.
  watch->isWeakReferenceIs(true);
  status = nullptr;
  EXPECT_THAT(heard(), ElementsAre("zero", "localDbInfo 23"));
  EXPECT_EQ(member->parent(), nullptr);
  EXPECT_EQ(watch->notifier(), nullptr);
}

TEST_F(LocalStatusTest, AThrowingHandlerIsLoggedWithItsAttribute) {
  // The handler throws at each notification, yet the mutators return normally. The exception is
  // logged with the attribute's number: 268 for grant, 266 for numFailedGrants, 269 for version.
  watch->action = [] { Mox::throwRangeException("boom"); };
  SwallowedExceptions swallowed;
  status->grantIs(grantFor(5, 23));
  status->numFailedGrantsInc(1);
  status->versionInc(1);
  EXPECT_THAT(swallowed.take(), ElementsAre("exception in a handler of attribute 268: boom",
                                            "exception in a handler of attribute 266: boom",
                                            "exception in a handler of attribute 269: boom"));
}

TEST_F(LocalStatusTest, AHandlerMayRemoveGrantsOrReleaseTheStatus) {
  for (U16 const fap : {U16{1}, U16{2}, U16{3}}) status->grantIs(grantFor(fap, 0));
  heard();
  // Collection order is 2/0, 1/0, 3/0.
  watch->action = [this] { status->grantDel({FapId(1), Database(0)}); };
  // The notification for 2/0 deletes 1/0 while grantDelAll is still at work. That deletion is
  // heard at once and 1/0 is not reported again.
  status->grantDelAll();
  EXPECT_THAT(heard(), ElementsAre("grant 2/0", "grant 1/0", "grant 3/0"));

  watch->isWeakReferenceIs(true);
  watch->action = [this] { status = nullptr; };
  // The handler clears `status`, the last reference, while grantIs is still running. The raw
  // pointer must not be used once that call returns.
  LocalStatus* const raw = status.get();
  raw->grantIs(grantFor(1, 0));
  EXPECT_THAT(heard(), ElementsAre("grant 1/0", "zero"));
  EXPECT_EQ(watch->notifier(), nullptr);
}

}  // namespace
