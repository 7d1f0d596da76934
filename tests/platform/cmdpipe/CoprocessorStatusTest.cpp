/*
 * Checks a table of named coprocessor records that also keeps the union of their FAP masks and
 * notifies watchers by name. The fixture fills in three records, and the tests then remove,
 * replace or walk them.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "cmdpipe/CoprocessorStatus.h"
#include "support/Fapmasks.h"

namespace {

using Cmdpipe::Coprocessor;
using Cmdpipe::CoprocessorStatus;
using Cmdpipe::Fapmask;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class CoprocessorStatusTest : public testing::Test {
 protected:
  CoprocessorStatusTest() {
    status->coprocessorIs("a", {1, 10, faps({0, 1})});
    // Shares FAP 1 with "a", so removing "b" must clear FAP 5 but keep FAP 1.
    status->coprocessorIs("b", {2, 20, faps({1, 5})});
    status->coprocessorIs("c", {3, 30, faps({9})});
  }

  Mox::Ptr<CoprocessorStatus> status = Mox::make<CoprocessorStatus>("coprocessors");
};

TEST_F(CoprocessorStatusTest, ItsFapmaskIsTheUnionOfItsCoprocessors) {
  EXPECT_EQ(status->fapmask(), faps({0, 1, 5, 9}));
  status->coprocessorDel("b");
  EXPECT_EQ(status->fapmask(), faps({0, 1, 9}));
}

TEST_F(CoprocessorStatusTest, AnAbsentNameReadsAsTheInvalidAllZeroRecord) {
  Coprocessor const absent = status->coprocessor("nobody");
  EXPECT_EQ(absent, Coprocessor());
  EXPECT_FALSE(absent.valid());
  EXPECT_TRUE(status->coprocessor("a").valid());
  EXPECT_EQ(Mox::valueToStrep(status->coprocessor("c")),
            "Value('Cmdpipe::Coprocessor', ** {'valid': True, 'coprocessorId': 3, 'genId': 30, "
            "'fapmask': {9}})");
}

TEST_F(CoprocessorStatusTest, AWalkGoesOnPastACoprocessorRemovedAtItsIterator) {
  std::vector<std::string> walked;
  for (auto it = status->coprocessor().begin(); it != status->coprocessor().end(); ++it) {
    walked.push_back(it->first);
    // Removing at the iterator must leave it fit for the ++ that follows. The end is fetched anew
    // in each round, as the table shrinks during the walk.
    status->coprocessorDel(it);
  }
  // The order of the walk is not part of the contract.
  EXPECT_THAT(walked, UnorderedElementsAre("a", "b", "c"));
  EXPECT_TRUE(status->coprocessor().empty());
}

TEST_F(CoprocessorStatusTest, EachChangeNotifiesItsName) {
  struct Watch : CoprocessorStatus::NotifieeConst {
    void onCoprocessor(Mox::Name const& name) override { names.push_back(name); }
    std::vector<std::string> names;
  };
  Mox::Ptr<Watch> const watch = Mox::make<Watch>();
  watch->notifierIs(status);
  watch->isRegisteredNotifieeIs(true);

  status->coprocessorIs("a", {1, 11, faps({0, 1})});
  // Setting an equal record again is no change and notifies nobody, and neither does removing an
  // unknown name below. That leaves one "a" and one "c".
  status->coprocessorIs("a", {1, 11, faps({0, 1})});
  status->coprocessorDel("c");
  status->coprocessorDel("nobody");
  EXPECT_THAT(watch->names, ElementsAre("a", "c"));
}

}  // namespace
