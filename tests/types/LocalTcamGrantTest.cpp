/*
 * Checks LocalTcamGrant as a value: when it counts as empty, what equality compares, and how its
 * text is printed, parsed and refused. `granted` sets all nine fields and `grantedText` is its
 * exact text, so a change to the fields or their order has to be made in both.
 */
#include <string>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "types/LocalTcamGrant.h"

namespace {

using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::TcamBankMap;
using Hardware::Pelo::FapId;
using namespace Hardware::Pelo::AradTcam;
using OlmTcam::TcamKeyVersion;

LocalTcamGrant const granted({FapId(5), Database(23)}, 7, "acl",
                             TcamAllocationResult::notEnoughBanks, AradBankMap(0x3),
                             TcamBankMap(0x10), LsnBankMap(0x1), TcamKeyVersion(2),
                             AradBankMap(0x2));

// Numbers print in decimal and the error code as its number: bank map 0x10 gives 16,
// notEnoughBanks gives 1.
constexpr char const* grantedText =
    "Value('Hardware::Pelo::AradTcam::LocalTcamGrant', ** {"
    "'tcamReqKey': Value('Hardware::Pelo::AradTcam::TcamReqKey', ** {'fapId': 5, 'db': 23}), "
    "'requestId': 7, 'owner': 'acl', 'errorCode': 1, 'allocation': 3, 'kbpTcamAllocation': 16, "
    "'kbpLsnAllocation': 1, 'tcamKeyVersion': 2, 'resetBanks': 2})";

LocalTcamGrant parse(std::string const& text) { return Mox::strepToValue<LocalTcamGrant>(text); }

TEST(LocalTcamGrantTest, OnlyTheDefaultGrantIsEmpty) {
  EXPECT_TRUE(!LocalTcamGrant());
  LocalTcamGrant reset;
  reset.resetBanksIs(AradBankMap(1));
  EXPECT_FALSE(!reset);
  LocalTcamGrant unversioned;
  // Version 0 counts as set, so being empty means being equal to the default grant, not having
  // zero in each field.
  unversioned.tcamKeyVersionIs(TcamKeyVersion(0));
  EXPECT_FALSE(!unversioned);
  EXPECT_FALSE(!granted);
}

TEST(LocalTcamGrantTest, TheResetBanksTakePartInEquality) {
  LocalTcamGrant other = granted;
  EXPECT_EQ(other, granted);
  other.resetBanksIs(AradBankMap(0x1));
  EXPECT_NE(other, granted);
  // Compared as the base type the two are equal, since the base knows nothing of the reset banks.
  EXPECT_EQ(static_cast<TcamGrant const&>(other), granted);
}

TEST(LocalTcamGrantTest, PrintsItsRecordFormAndReadsItBack) {
  EXPECT_EQ(valueToStrep(granted), grantedText);
  EXPECT_EQ(parse(grantedText), granted);
  EXPECT_EQ(parse(valueToStrep(LocalTcamGrant())), LocalTcamGrant());
  // Fields may come in any order, and those left out keep their defaults.
  EXPECT_EQ(parse("Value('Hardware::Pelo::AradTcam::LocalTcamGrant', ** {'resetBanks': 2, "
                  "'owner': 'acl'})"),
            LocalTcamGrant({}, 0, "acl", {}, {}, {}, {}, {}, AradBankMap(0x2)));
}

TEST(LocalTcamGrantTest, ATextThatIsNoGrantIsRefusedWithWhatWentWrong) {
  EXPECT_THAT(
      [] { parse("Value('Hardware::Pelo::AradTcam::LocalTcamGrant', ** {'requestor': ''})"); },
      RefusesWith("LocalTcamGrant has no such attribute: requestor"));
  EXPECT_THAT([] { parse("Value('Hardware::Pelo::AradTcam::LocalTcamGrant', ** {"); },
              RefusesWith("premature end of value type LocalTcamGrant"));
  EXPECT_THAT([] { parse("Value('Hardware::Pelo::AradTcam::LocalTcamGrant', ** {'owner': 7})"); },
              RefusesWith("attribute owner: expected \" '\" at \"7})\""));
  // Columns count from 0 and the text is 293 characters long, so column 293 is the added
  // parenthesis.
  EXPECT_THAT([] { parse(std::string(grantedText) + ")"); },
              RefusesWith("junk at column 293 deserializing " + std::string(grantedText) + ")"));
}

}  // namespace
