/*
 * Checks the range of FapId and how the identifier for all of them expands into single ones.
 */
#include <vector>

#include <gmock/gmock.h>

#include "pelo/FapId.h"
#include "support/Capture.h"

namespace {

using Hardware::Pelo::AllFapIdIter;
using Hardware::Pelo::FapId;

TEST(FapIdTest, IsNullByDefaultAndRefusesNumbersAboveNull) {
  EXPECT_EQ(FapId().value(), 0x800);
  EXPECT_EQ(FapId::allFap().value(), 0x7FE);
  EXPECT_EQ(FapId(0x800), FapId::null());
  char const* const refusal = "FapId::value < FapId::min or > FapId::null not allowed";
  // Null, 0x800, is itself the highest number accepted, so 0x801, or 2049 as text, is the first
  // refused.
  EXPECT_THAT([] { FapId(0x801); }, RefusesWith(refusal));
  EXPECT_THAT([] { Mox::strepToValue<FapId>("2049"); }, RefusesWith(refusal));
}

TEST(FapIdTest, TheAllFapIdentifierStandsForEverySupportedFap) {
  std::vector<U32> faps;
  for (FapId const fap : AllFapIdIter(FapId::allFap())) faps.push_back(fap.value());
  // Asserted, because front() and back() below need a filled vector.
  ASSERT_EQ(faps.size(), 96U);
  EXPECT_EQ(faps.front(), 0U);
  EXPECT_EQ(faps.back(), 95U);

  faps.clear();
  for (FapId const fap : AllFapIdIter(FapId(7))) faps.push_back(fap.value());
  EXPECT_THAT(faps, testing::ElementsAre(7));
}

}  // namespace
