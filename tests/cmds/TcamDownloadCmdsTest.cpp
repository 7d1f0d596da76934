/*
 * Exercises the named flags that a download batch carries, through setting, adding, looking up and
 * removing them. Each test starts from a fresh batch and compares its whole content after a group
 * of calls, so that a change to the wrong name shows as well.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/CmdsFixture.h"

namespace CmdsTest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

// Copies the entries in the batch's own order, so a check with two names left must not depend on
// order.
std::vector<std::pair<std::string, bool>> namesOf(TcamDownloadCmds const& batch) {
  return {batch.copName().begin(), batch.copName().end()};
}

TEST(TcamDownloadCmdsTest, ABatchHoldsEachNameOnce) {
  Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
  EXPECT_THAT(namesOf(*batch), IsEmpty());  // as for a FAP interrupt's download

  // The second call for the same name replaces the value, so "left" ends as false rather than
  // appearing twice.
  batch->copNameIs("left", true);
  batch->copNameIs("left", false);
  EXPECT_THAT(batch->newCopName("right", true), Pair("right", true));
  batch->copNameNotify("right");
  EXPECT_THAT(namesOf(*batch), UnorderedElementsAre(Pair("right", true), Pair("left", false)));
  EXPECT_TRUE(batch->copName("right"));
  EXPECT_FALSE(batch->copName("absent"));
  // Unlike copNameIs, newCopName refuses a name that is already present.
  EXPECT_THAT([&] { batch->newCopName("right", true); },
              FailsAssertion("!copName_.contains(name)"));
}

TEST(TcamDownloadCmdsTest, RemovingANameGivesItsValue) {
  Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
  batch->copNameIs("left", true);
  batch->copNameIs("right", true);
  batch->copNameIs("third", true);

  EXPECT_FALSE(batch->copNameDel("absent"));
  EXPECT_TRUE(batch->copNameDel("left"));
  // The end iterator stands for no entry: nothing is removed and the result is false.
  EXPECT_FALSE(batch->copNameDel(batch->copName().end()));
  EXPECT_TRUE(batch->copNameDel(batch->copName().iteratorAt("third")));
  EXPECT_THAT(namesOf(*batch), ElementsAre(Pair("right", true)));

  batch->copNameDelAll();
  EXPECT_THAT(namesOf(*batch), IsEmpty());
  batch->copNameDelAll();
  EXPECT_THAT(namesOf(*batch), IsEmpty());
}

}  // namespace
}  // namespace CmdsTest
