/*
 * Checks that a hit table type converts strictly from numbers and from text, and that it prints in
 * two forms, bare and quoted.
 */
#include <sstream>

#include <gmock/gmock.h>

#include "cmds/HitTableType.h"
#include "support/Capture.h"

namespace {

using Hardware::Pelo::AradTcam::HitTableType;
using Hardware::Pelo::AradTcam::HitTableTypeInstance;

TEST(HitTableTypeTest, NumbersAndNames) {
  EXPECT_EQ(HitTableTypeInstance(8), HitTableType::TableIhbTcamActionHitIndication_31);
  // Eight is the highest number that converts. The instance function refuses 9, while the plain
  // cast below lets it through, so stringValue falls back to printing the number.
  EXPECT_THAT([] { HitTableTypeInstance(9); }, RefusesWith("HitTableType"));
  EXPECT_EQ(stringValue(HitTableType::TableIhbTcamActionHitIndication),
            "TableIhbTcamActionHitIndication");
  EXPECT_EQ(stringValue(static_cast<HitTableType>(9)), "HitTableType(9)");

  HitTableType const table24 = HitTableType::TableIhbTcamActionHitIndication_24;
  EXPECT_EQ(valueToStrep(table24), "'TableIhbTcamActionHitIndication_24'");
  std::ostringstream out;
  out << table24;
  EXPECT_EQ(out.str(), "TableIhbTcamActionHitIndication_24");
}

TEST(HitTableTypeTest, TextsAreParsedByExactName) {
  EXPECT_EQ(HitTableTypeInstance(Mox::String8("TableIhbTcamActionHitIndication_24")),
            HitTableType::TableIhbTcamActionHitIndication_24);
  EXPECT_THAT([] { HitTableTypeInstance(Mox::String8("tableIhbTcamActionHitIndication_24")); },
              RefusesWith("HitTableType"));
  EXPECT_EQ(Mox::strepToValue<HitTableType>("'TableIhbTcamActionHitIndication_30'"),
            HitTableType::TableIhbTcamActionHitIndication_30);
  // The column counts the text consumed: 31 letters and two quotes make 33, and the second quoted
  // word is left over.
  EXPECT_THAT([] { Mox::strepToValue<HitTableType>("'TableIhbTcamActionHitIndication' 'x'"); },
              RefusesWith("junk at column 33 deserializing 'TableIhbTcamActionHitIndication' 'x'"));
}

}  // namespace
