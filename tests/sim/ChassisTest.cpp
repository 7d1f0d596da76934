/*
 * Drives the simulated chassis, which creates chips by FAP number, publishes them in the platform
 * status and passes cmdlets on to them. The fixture makes the status first because the chassis is
 * built on it. What a cmdlet did is then read from the chip, and what was sent from the chassis'
 * own record.
 */
#include <gmock/gmock.h>

#include "sim/Chassis.h"
#include "support/Capture.h"

namespace {

using Hardware::ChipType;
using Hardware::Pelo::FapId;
using Hardware::Pelo::FapType;
using Sim::Chassis;
using testing::ElementsAre;
using testing::IsEmpty;
using Words = Sim::Chip::Words;

class ChassisTest : public testing::Test {
 protected:
  Mox::Ptr<Hardware::Pelo::Status> status = Mox::make<Hardware::Pelo::Status>("status");
  Mox::Ptr<Chassis> chassis = Mox::make<Chassis>(status);
};

TEST_F(ChassisTest, ItPublishesItsChipsInThePlatformStatus) {
  chassis->chipIs(FapId(0), ChipType::model3, "Linecard3/0");
  chassis->chipIs(FapId(95), ChipType::model10, "Linecard10/95");
  EXPECT_TRUE(status->fapPresent(FapId(0)));
  EXPECT_EQ(status->fapName(FapId(0)), "Linecard3/0");
  EXPECT_EQ(status->fapType(FapId(0)), FapType::banks14);
  EXPECT_EQ(status->chipType(FapId(95)), ChipType::model10);
  EXPECT_EQ(status->fapType(FapId(95)), FapType::banks16);
  EXPECT_EQ(chassis->chip(FapId(95))->chipType(), ChipType::model10);

  chassis->chipDel(FapId(0));
  EXPECT_FALSE(status->fapPresent(FapId(0)));
  EXPECT_EQ(chassis->chip(FapId(0)), nullptr);
  // Looking up a number without a chip gives null, whereas creating one at 96, just past the 95
  // used above, throws.
  EXPECT_EQ(chassis->chip(FapId(200)), nullptr);
  EXPECT_THAT([&] { chassis->chipIs(FapId(96), ChipType::model3, "Linecard11/96"); },
              RefusesWith("FapId::value < FapId::min or > FapId::null not allowed"));
}

TEST_F(ChassisTest, ItHandsEachCmdletToItsFapsChipAndKeepsThemAllInOrder) {
  chassis->chipIs(FapId(4), ChipType::model5, "Linecard4/4");
  chassis->cmdletIs(FapId(4), Words{0x35F80004, 0x530, 9}, {});
  // FAP 7 has no chip, so the cmdlet is refused, yet it still shows up in the record taken next.
  EXPECT_THAT([&] { chassis->cmdletIs(FapId(7), Words{0xEC000000, 0}, {}); },
              RefusesWith("no chip at FAP 7"));

  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Chassis::Cmdlet{FapId(4), {0x35F80004, 0x530, 9}},
                                                  Chassis::Cmdlet{FapId(7), {0xEC000000, 0}}));
  // Taking the record empties it.
  EXPECT_THAT(chassis->takeCmdlets(), IsEmpty());
  EXPECT_EQ(chassis->chip(FapId(4))->entry(63, 0x530), Words{9});
  EXPECT_EQ(testing::PrintToString(Chassis::Cmdlet{FapId(3), {0x35A80004, 0x10, 1}}),
            "FAP 3: 0x35a80004 0x10 0x1");
}

}  // namespace
