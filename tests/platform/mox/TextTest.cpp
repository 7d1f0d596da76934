/*
 * Checks how values are read from text and written to it: integers, booleans, quoted strings,
 * patterns and named attributes. Where parsing fails, the tests check the message too, down to the
 * column or the remaining text it quotes.
 */
#include <cstdint>
#include <string>

#include <gmock/gmock.h>

#include "mox/Text.h"
#include "support/Capture.h"

namespace {

TEST(TextTest, IntegersParseEveryValueOfTheirWidthAndRefuseOverflow) {
  EXPECT_EQ(Mox::strepToValue<U8>("255"), 255);
  EXPECT_EQ(Mox::strepToValue<U8>("0xff"), 255);
  EXPECT_EQ(Mox::strepToValue<U32>("4294967295"), 4294967295U);
  EXPECT_EQ(Mox::strepToValue<U64>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(Mox::strepToValue<S32>("-2147483648"), INT32_MIN);
  EXPECT_EQ(Mox::strepToValue<S32>(" 2147483647"), INT32_MAX);

  // Both spell 256, one more than eight bits hold; the limit applies to hexadecimal as to decimal.
  for (char const* const text : {"256", "0x100"}) {
    EXPECT_THAT([&] { Mox::strepToValue<U8>(text); }, RefusesWith("number out of range")) << text;
  }
  EXPECT_THAT([] { Mox::strepToValue<U32>("4294967296"); }, RefusesWith("number out of range"));
  EXPECT_THAT([] { Mox::strepToValue<U64>("18446744073709551616"); },
              RefusesWith("number out of range"));
  // The signed range is lopsided: -2147483648 passed above, but the same digits without the sign
  // are one too many.
  EXPECT_THAT([] { Mox::strepToValue<S32>("-2147483649"); }, RefusesWith("number out of range"));
  EXPECT_THAT([] { Mox::strepToValue<S32>("2147483648"); }, RefusesWith("number out of range"));
  EXPECT_THAT([] { Mox::strepToValue<U32>("-1"); }, RefusesWith("expected a number at \"-1\""));
  // Blanks may lead a number, but a sign belongs to its digits.
  EXPECT_EQ(Mox::strepToValue<S32>(" -12"), -12);
  // The sign is already consumed when the digits are missed, so the message quotes the text from
  // the blank on.
  EXPECT_THAT([] { Mox::strepToValue<S32>("- 12"); }, RefusesWith("expected a number at \" 12\""));
}

TEST(TextTest, WholeTextParsingRefusesWhatIsLeftOverByItsColumn) {
  EXPECT_THAT([] { Mox::strepToValue<U32>("12x"); },
              RefusesWith("junk at column 2 deserializing 12x"));
  // Columns count from 0: the four letters fill 0 to 3, and the blank after them is left over at
  // column 4.
  EXPECT_THAT([] { Mox::strepToValue<bool>("True "); },
              RefusesWith("junk at column 4 deserializing True "));
}

TEST(TextTest, TextsAreQuotedWithEscapesAndReadBack) {
  std::string const value = "it's a \\ path\n";
  std::string const printed = Mox::valueToStrep(value);
  EXPECT_EQ(printed, R"('it\'s a \\ path\x0a')");
  EXPECT_EQ(Mox::strepToValue<std::string>(printed), value);
  EXPECT_THAT([] { Mox::strepToValue<std::string>("'open"); },
              RefusesWith("premature end of string"));
}

TEST(TextTest, ABlankInAPatternStandsForAnyWhiteSpaceOrNone) {
  for (std::string const text : {"Value(", "  Value \t (", "Value  ("}) {
    auto it = text.cbegin();
    Mox::needString(it, text.cend(), " Value (");
    // The iterator at the end shows that the pattern took the whole text, blanks included.
    EXPECT_EQ(it, text.cend()) << text;
  }
  std::string const text = "Value[";
  auto it = text.cbegin();
  EXPECT_THAT([&] { Mox::needString(it, text.cend(), " Value ("); },
              RefusesWith("expected \" Value (\" at \"Value[\""));
}

TEST(TextTest, AFailedAttributeNamesIt) {
  U8 value = 7;
  std::string const text = "300";
  auto it = text.cbegin();
  EXPECT_THAT([&] { Mox::deserializeAttr(it, text.cend(), "offset", value); },
              RefusesWith("attribute offset: number out of range"));
  // 300 does not fit eight bits, and the failure leaves the old value in place.
  EXPECT_EQ(value, 7);
}

}  // namespace
