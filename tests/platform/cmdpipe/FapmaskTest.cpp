/*
 * Checks a set of FAP numbers: its limits, its iteration in ascending order and its text form. The
 * full set has 96 members, 0 to 95, yet a mask can hold numbers up to 127.
 */
#include <vector>

#include <gmock/gmock.h>

#include "cmdpipe/Fapmask.h"
#include "support/Capture.h"

namespace {

using Cmdpipe::Fapmask;
using Hardware::Pelo::FapId;
using testing::ElementsAre;

std::vector<U32> numbersOf(Fapmask const& faps) {
  std::vector<U32> numbers;
  for (FapId const fap : faps) numbers.push_back(fap.value());
  return numbers;
}

TEST(FapmaskTest, AllFapsAreTheNinetySixSupportedOnesInAscendingOrder) {
  Fapmask const all = Fapmask::allFaps();
  EXPECT_EQ(all.fapIds(), 96U);
  EXPECT_TRUE(all.contains(FapId(95)));
  EXPECT_FALSE(all.contains(FapId(96)));
  std::vector<U32> const numbers = numbersOf(all);
  EXPECT_EQ(numbers.front(), 0U);
  EXPECT_EQ(numbers.back(), 95U);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_EQ(Mox::valueToStrep(all), "{0-95}");
}

TEST(FapmaskTest, FapOneTwentyEightSetsNoBitAndAnyAboveIsRefused) {
  Fapmask faps;
  faps.fapIdIs(FapId(127), true);
  faps.fapIdIs(FapId(64), true);
  faps.fapIdIs(FapId(3), true);
  // 128 is accepted as the null FAP and changes nothing, whereas 129 is already refused when the
  // FapId is made or used.
  faps.fapIdIs(FapId(128), true);
  EXPECT_THAT(numbersOf(faps), ElementsAre(3, 64, 127));
  EXPECT_FALSE(faps.contains(FapId(128)));
  EXPECT_THAT([&] { faps.fapIdIs(FapId(129), true); },
              RefusesWith("FapId::value < FapId::min or > FapId::null not allowed"));

  // noFap serves as both ends of a walk: passing it in yields the first member, and getting it
  // back means that none is left. An empty mask returns it straight away.
  EXPECT_EQ(faps.nextFapId(FapId(Fapmask::noFap)), FapId(3));
  EXPECT_EQ(faps.nextFapId(FapId(127)), FapId(Fapmask::noFap));
  EXPECT_EQ(Fapmask().nextFapId(FapId(Fapmask::noFap)), FapId(Fapmask::noFap));
}

TEST(FapmaskTest, TheTextFormPrintsRunsAndParsesBack) {
  Fapmask faps;
  for (U32 const fap : {0, 1, 2, 3, 8, 63, 64, 100}) faps.fapIdIs(FapId(fap), true);
  EXPECT_EQ(Mox::valueToStrep(faps), "{0-3,8,63-64,100}");
  EXPECT_EQ(Mox::strepToValue<Fapmask>(" { 0-3 , 8,63-64,100 }"), faps);
  EXPECT_EQ(Mox::strepToValue<Fapmask>("{}"), Fapmask());
  EXPECT_THAT([] { Mox::strepToValue<Fapmask>("{5-2}"); },
              RefusesWith("a run of FAPs must ascend"));
  // The parser is stricter than fapIdIs and refuses 128.
  EXPECT_THAT([] { Mox::strepToValue<Fapmask>("{128}"); }, RefusesWith("number out of range"));
}

}  // namespace
