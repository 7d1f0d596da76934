/*
 * Exercises a configuration's collection of requests keyed by FAP and database: what it stores,
 * what it answers for an absent key and what its watchers hear. A watcher writes its notifications
 * as texts into a list that heard() hands over and empties. Later tests let a handler throw,
 * remove members or release the configuration while a notification is under way.
 */
#include <utility>

#include <gmock/gmock.h>

#include "support/Recording.h"
#include "types/LocalConfig.h"

namespace {

using Hardware::Pelo::FapId;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace Hardware::Pelo::AradTcam;

// Records each keyed change as "<fap>/<db>".
class ConfigWatch : public Recording<LocalConfig::NotifieeConst> {
 public:
  using Recording::Recording;

  void onRequest(TcamReqKey const& key) override {
    record(Mox::concat(key.fapId(), '/', key.db()));
  }
  // The tests expect neither this entry nor "all", so a notification without a key would show up
  // as a wrong sequence.
  void onRequestmoxImmediate() override { record("immediate"); }
  void onRequest() override { record("all"); }
  void onNotificationException(Mox::AttributeId id) override {
    note(Mox::concat("exception ", id));
  }
};

class LocalConfigTest : public testing::Test {
 protected:
  static LocalTcamRequest requestFor(U32 db, Mox::String8 const& requestor = "acl") {
    return {{FapId(0), Database(db)}, 1, {}, 1, {}, 0, {}, 0, {}, requestor};
  }
  Calls heard() { return std::exchange(calls, {}); }

  // Declared first because the watcher below records into it; members are made in this order and
  // destroyed in reverse.
  Calls calls;
  Mox::Ptr<LocalConfig> config = localConfigFactory("localConfig");
  Mox::Ptr<ConfigWatch> first = watching<ConfigWatch>(config, calls);
};

TEST_F(LocalConfigTest, AnAbsentKeyReadsAsTheDefaultRequest) {
  config->requestIs(requestFor(1));
  // Database 1 is stored, but under FAP 0: both parts of the key must match.
  LocalTcamRequest const absent = config->request({FapId(3), Database(1)});
  EXPECT_EQ(absent, LocalTcamRequest());
  EXPECT_EQ(absent.tcamReqKey().fapId(), FapId(0x800));
  EXPECT_EQ(absent.tcamKeyVersion(), OlmTcam::TcamKeyVersion(1));
  EXPECT_EQ(config->name(), "localConfig");
}

TEST_F(LocalConfigTest, StoringNotifiesOnlyAChangeUnderTheValuesOwnKey) {
  config->requestIs(requestFor(1));
  // An equal request is silent; the next one has the same key but another requestor and is
  // reported.
  config->requestIs(requestFor(1));
  config->requestIs(requestFor(1, "qos"));
  config->requestIs(requestFor(2));
  EXPECT_THAT(heard(), ElementsAre("0/1", "0/1", "0/2"));
  EXPECT_EQ(config->request().size(), 2U);
  EXPECT_EQ(config->request({FapId(0), Database(1)}).requestor(), "qos");

  // Tells watchers of a key without storing anything, even when no request has it.
  config->requestNotify({FapId(7), Database(9)});
  EXPECT_THAT(heard(), ElementsAre("7/9"));
  EXPECT_EQ(config->request().size(), 2U);
}

TEST_F(LocalConfigTest, RemovingAnswersTheRemovedValueOrTheDefault) {
  config->requestIs(requestFor(1));
  heard();
  EXPECT_EQ(config->requestDel({FapId(0), Database(2)}), LocalTcamRequest());
  EXPECT_EQ(config->requestDel(config->request().end()), LocalTcamRequest());
  EXPECT_THAT(heard(), IsEmpty());
  EXPECT_EQ(config->requestDel(config->request().begin()), requestFor(1));
  EXPECT_THAT(heard(), ElementsAre("0/1"));
  EXPECT_TRUE(config->request().empty());
}

TEST_F(LocalConfigTest, RemovingAllNotifiesEachKeyInCollectionOrder) {
  config->requestDelAll();
  for (U32 const db : {1, 2, 3}) config->requestIs(requestFor(db));
  heard();
  config->requestDelAll();
  EXPECT_THAT(heard(), ElementsAre("0/2", "0/1", "0/3"));
  EXPECT_TRUE(config->request().empty());
}

TEST_F(LocalConfigTest, AThrowingHandlerGoesToItsObserverAndTheNextStillHears) {
  first->action = [] { Mox::throwRangeException("boom"); };
  Mox::Ptr<ConfigWatch> const second = watching<ConfigWatch>(config, calls);
  config->requestIs(requestFor(1));
  EXPECT_THAT(heard(), ElementsAre("0/1", "exception 258", "0/1"));
}

TEST_F(LocalConfigTest, AHandlerMayRemoveMembersWhileAllAreRemoved) {
  for (U32 const db : {1, 2, 3, 4}) config->requestIs(requestFor(db));
  heard();
  // In collection order 0/4, 0/2, 0/1, 0/3: the first removal takes 0/1 as well.
  first->action = [this, done = false]() mutable {
    // The flag is set before the removal because that removal notifies this same watcher. 0/1 is
    // thus heard inside the handling of 0/4, and the walk does not report it a second time.
    if (!std::exchange(done, true)) config->requestDel({FapId(0), Database(1)});
  };
  config->requestDelAll();
  EXPECT_THAT(heard(), ElementsAre("0/4", "0/1", "0/2", "0/3"));
  EXPECT_TRUE(config->request().empty());
}

TEST_F(LocalConfigTest, AHandlerMayReleaseTheConfigurationWhileAllAreRemoved) {
  for (U32 const db : {1, 2}) config->requestIs(requestFor(db));
  // Without a weak reference the watcher itself would keep the configuration alive. 0/1 is still
  // heard after the handler drops the test's pointer on 0/2, so the object lasts until the removal
  // is finished and only then reports zero.
  first->isWeakReferenceIs(true);
  first->action = [this] { config = nullptr; };
  heard();
  config->requestDelAll();
  EXPECT_THAT(heard(), ElementsAre("0/2", "0/1", "zero"));
  EXPECT_EQ(first->notifier(), nullptr);
}

TEST_F(LocalConfigTest, ReleasingTheConfigurationTellsWhoWatchesWithoutAReference) {
  first->isWeakReferenceIs(true);
  config->requestIs(requestFor(1));
  config = nullptr;
  EXPECT_THAT(heard(), ElementsAre("0/1", "zero"));
  EXPECT_EQ(first->notifier(), nullptr);
}

}  // namespace
