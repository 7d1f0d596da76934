/*
 * Checks that a status keeps a fap's type, chip type and name apart, what it answers for all faps
 * together and for a deleted fap, and how a linecard name is cut from a fap name.
 */
#include <type_traits>

#include <gmock/gmock.h>

#include "pelo/Status.h"

namespace {

using Hardware::ChipType;
using Hardware::Pelo::FapId;
using Hardware::Pelo::fapNameToLinecardName;
using Hardware::Pelo::FapType;
using Hardware::Pelo::Status;

// Were these one type, swapping the last two arguments of fapIs would compile unnoticed.
static_assert(!std::is_same_v<FapType, ChipType>);

TEST(StatusTest, AFapHasAFapTypeAndAChipTypeOfItsOwn) {
  EXPECT_EQ(Mox::numberOf(FapType::banks14), 3U);
  EXPECT_EQ(Mox::numberOf(FapType::banks16), 4U);

  Mox::Ptr<Status> const status = Mox::make<Status>("status");
  status->fapIs(FapId(3), "Linecard3/0", FapType::banks14, ChipType::model4);
  status->fapIs(FapId(5), "Linecard5/1", FapType::banks16, ChipType::model10);
  status->systemFapTypeIs(FapType::banks14);

  EXPECT_EQ(status->fapType(FapId(3)), FapType::banks14);
  EXPECT_EQ(status->chipType(FapId(3)), ChipType::model4);
  EXPECT_EQ(status->fapType(FapId(5)), FapType::banks16);
  EXPECT_EQ(status->chipType(FapId(5)), ChipType::model10);
  EXPECT_EQ(status->fapName(FapId(5)), "Linecard5/1");

  // The all-fap id answers with the system fap type set above, but has no chip type, even though
  // both faps have one.
  EXPECT_EQ(status->fapType(FapId::allFap()), FapType::banks14);
  EXPECT_EQ(status->chipType(FapId::allFap()), ChipType::unknown);

  status->fapDel(FapId(5));
  EXPECT_EQ(status->fapType(FapId(5)), FapType::unknown);
  EXPECT_EQ(status->chipType(FapId(5)), ChipType::unknown);
  EXPECT_EQ(status->fapName(FapId(5)), "");
}

TEST(StatusTest, TheSliceOfAFapIsItsNameUpToTheLastSlash) {
  EXPECT_EQ(fapNameToLinecardName("Linecard3/0"), "Linecard3");
  EXPECT_EQ(fapNameToLinecardName("Chassis/Linecard3/1"), "Chassis/Linecard3");
  // Without a slash there is no linecard part, so the result is empty and not the whole name.
  EXPECT_EQ(fapNameToLinecardName("Linecard3"), "");
  EXPECT_EQ(fapNameToLinecardName(""), "");
}

}  // namespace
