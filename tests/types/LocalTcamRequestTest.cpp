/*
 * Checks LocalTcamRequest as a value: its defaults, equality, the limits on its three bank counts,
 * and its text form in both directions. The limits are applied when a LocalTcamRequest is
 * constructed, so requests built from parts, copied from a TcamRequest or parsed from text meet
 * the same check. withCounts() builds requests that differ in their counts, and record() wraps
 * entries in the outer text that parse() expects.
 */
#include <string>

#include <gmock/gmock.h>

#include "support/Capture.h"
#include "types/LocalTcamRequest.h"

namespace {

using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::TcamBankMap;
using Hardware::Pelo::FapId;
using namespace Hardware::Pelo::AradTcam;
using OlmTcam::TcamKeyVersion;

// 2048 is 0x800, the null FAP, which a request prints when no FAP was given. The key version
// starts at 1, not 0.
constexpr char const* defaultText =
    "Value('Hardware::Pelo::AradTcam::LocalTcamRequest', ** {"
    "'tcamReqKey': Value('Hardware::Pelo::AradTcam::TcamReqKey', ** {'fapId': 2048, 'db': 0}), "
    "'requestId': 0, 'inUse': 0, 'numBanks': 0, 'kbpTcamInUse': 0, 'numKbpTcamBanks': 0, "
    "'kbpLsnInUse': 0, 'numKbpLsnBanks': 0, 'tcamKeyVersion': 1, 'requestor': ''})";

// Throws when a count is over its limit, so a call with such a count has to be wrapped in a
// callable for the matcher.
LocalTcamRequest withCounts(U32 numBanks, U32 numKbpTcamBanks, U32 numKbpLsnBanks) {
  return {{FapId(3), Database(5)}, 1,    {}, numBanks, {}, numKbpTcamBanks, {}, numKbpLsnBanks,
          TcamKeyVersion(),        "acl"};
}

LocalTcamRequest parse(std::string const& text) {
  return Mox::strepToValue<LocalTcamRequest>(text);
}

// The record form up to the braces, for texts that do not start from a printed request.
std::string record(std::string const& entries) {
  return "Value('Hardware::Pelo::AradTcam::LocalTcamRequest', ** {" + entries + "})";
}

TEST(LocalTcamRequestTest, TheDefaultHasTheNullFapAndKeyVersionOne) {
  LocalTcamRequest const request;
  EXPECT_EQ(request.tcamReqKey(), TcamReqKey(FapId(0x800), Database(0)));
  EXPECT_EQ(request.tcamKeyVersion(), TcamKeyVersion(1));
  EXPECT_EQ(request.requestor(), "");
  EXPECT_EQ(request, LocalTcamRequest(TcamReqKey(), 0, AradBankMap(), 0, TcamBankMap(), 0,
                                      LsnBankMap(), 0, TcamKeyVersion(1), ""));
}

TEST(LocalTcamRequestTest, TheRequestorTakesPartInEquality) {
  LocalTcamRequest const acl = withCounts(1, 0, 0);
  EXPECT_EQ(acl, withCounts(1, 0, 0));
  // Copies the request and replaces the requestor, so nothing else differs.
  EXPECT_NE(acl, LocalTcamRequest(acl, "qos"));
  EXPECT_NE(acl, withCounts(2, 0, 0));
}

TEST(LocalTcamRequestTest, BuildingOneRefusesTheFirstBankCountThatIsTooLarge) {
  struct Case {
    U32 numBanks, numKbpTcamBanks, numKbpLsnBanks;
    char const* refusal;  // null where accepted
  };
  char const* const onChip =
      "TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not allowed";
  char const* const kbpTcam =
      "TcamRequest::numKbpTcamBanks < 0 or > Kbp::TcamBank::numAllocatable not allowed";
  char const* const kbpLsn =
      "TcamRequest::numKbpLsnBanks < 0 or > Kbp::LsnBank::numAllocatable not allowed";
  // The limits 16, 28 and 7 are themselves accepted. The counts are checked in parameter order and
  // the first failure is reported: 17/29/8 names the on-chip count, 0/29/8 the count after it.
  // They are unsigned, so 0xFFFFFFFF is refused as too large.
  for (Case const& c : {Case{16, 0, 0, nullptr}, Case{0, 28, 7, nullptr}, Case{17, 0, 0, onChip},
                        Case{0, 29, 0, kbpTcam}, Case{0, 0, 8, kbpLsn}, Case{17, 29, 8, onChip},
                        Case{0, 29, 8, kbpTcam}, Case{0xFFFFFFFF, 0, 0, onChip}}) {
    auto const build = [&c] { withCounts(c.numBanks, c.numKbpTcamBanks, c.numKbpLsnBanks); };
    if (c.refusal) {
      EXPECT_THAT(build, RefusesWith(c.refusal)) << c.numBanks << " " << c.numKbpTcamBanks;
    } else {
      EXPECT_NO_THROW(build());
    }
  }
}

TEST(LocalTcamRequestTest, APlatformRequestHoldsAnyCountAndTheLocalCopyChecks) {
  TcamRequest request;
  // The base takes 40 without complaint; the limit of 16 applies once the request is copied into a
  // LocalTcamRequest.
  request.numBanksIs(40);
  EXPECT_EQ(request.numBanks(), 40U);
  EXPECT_THAT([&] { LocalTcamRequest(request, "acl"); },
              RefusesWith("TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not "
                          "allowed"));
}

TEST(LocalTcamRequestTest, PrintsItsRecordFormAndReadsItBack) {
  EXPECT_EQ(valueToStrep(LocalTcamRequest()), defaultText);
  EXPECT_EQ(parse(defaultText), LocalTcamRequest());

  // Bank maps print in decimal, so 0x8001 becomes 32769 and 0x41 becomes 65. The requestor holds
  // both kinds of quote: the single one, which also delimits the text, gets a backslash, and the
  // double one is left as it is.
  LocalTcamRequest const request({FapId::allFap(), Database(23)}, 0xFFFFFFFF, AradBankMap(0x8001),
                                 16, TcamBankMap(0x0FFFFFFF), 28, LsnBankMap(0x41), 7,
                                 TcamKeyVersion(0), "it's \"acl\"");
  std::string const text = valueToStrep(request);
  EXPECT_EQ(text,
            "Value('Hardware::Pelo::AradTcam::LocalTcamRequest', ** {"
            "'tcamReqKey': Value('Hardware::Pelo::AradTcam::TcamReqKey', ** {'fapId': 2046, "
            "'db': 23}), 'requestId': 4294967295, 'inUse': 32769, 'numBanks': 16, "
            "'kbpTcamInUse': 268435455, 'numKbpTcamBanks': 28, 'kbpLsnInUse': 65, "
            "'numKbpLsnBanks': 7, 'tcamKeyVersion': 0, 'requestor': 'it\\'s \"acl\"'})");
  EXPECT_EQ(parse(text), request);
  // Blanks and a newline after the closing parenthesis are skipped.
  EXPECT_EQ(parse(text + " \n "), request);
  EXPECT_EQ(Mox::concat(request), text);
}

TEST(LocalTcamRequestTest, ParsingTakesFieldsInAnyOrderAndTheLastOfRepeats) {
  EXPECT_EQ(
      parse(record("'requestor': 'acl', 'numBanks': 2, 'requestId': 9, 'tcamReqKey': "
                   "Value('Hardware::Pelo::AradTcam::TcamReqKey', ** {'db': 5, 'fapId': 3})")),
      LocalTcamRequest({FapId(3), Database(5)}, 9, {}, 2, {}, 0, {}, 0, {}, "acl"));

  // 40 is over the limit but is overwritten by 16 before the limit is checked, because the check
  // waits for the whole text.
  LocalTcamRequest const repeated = parse(record("'numBanks': 40, 'numBanks': 16"));
  EXPECT_EQ(repeated.numBanks(), 16U);
  EXPECT_EQ(repeated.tcamKeyVersion(), TcamKeyVersion(1));

  EXPECT_EQ(parse(record("'requestor': 'acl'")), LocalTcamRequest(LocalTcamRequest(), "acl"));
  // Blanks are allowed around the tokens, and empty braces give the default request.
  EXPECT_EQ(parse(" Value ( 'Hardware::Pelo::AradTcam::LocalTcamRequest' , ** { } ) "),
            LocalTcamRequest());
}

TEST(LocalTcamRequestTest, ATextThatIsNoRequestIsRefusedWithWhatWentWrong) {
  struct Case {
    std::string text;
    std::string refusal;
  };
  std::string const grantName = "Value('Hardware::Pelo::AradTcam::LocalTcamGrant', ** {})";
  // 4294967296 does not fit 32 bits and fails while the number is read; 4294967295 fits and is
  // refused by the constructor. That row names numKbpTcamBanks although numKbpLsnBanks comes first
  // in the text, since the constructor's order decides. FAP 2049 is one above the null FAP, and
  // its refusal carries both field names, outer one first. The last row's record is 58 characters
  // long and a blank follows, so the junk starts at column 59.
  for (Case const& c : {
           Case{grantName,
                "expected \" Value ( 'Hardware::Pelo::AradTcam::LocalTcamRequest' , ** "
                "{\" at \"" +
                    grantName + "\""},
           Case{"Value('Hardware::Pelo::AradTcam::LocalTcamRequest', {})",
                "expected \" Value ( 'Hardware::Pelo::AradTcam::LocalTcamRequest' , ** {\" at "
                "\"Value('Hardware::Pelo::AradTcam::LocalTcamRequest', {})\""},
           Case{"Value('Hardware::Pelo::AradTcam::LocalTcamRequest', ** {'requestId': 5",
                "premature end of value type LocalTcamRequest"},
           Case{record("'requestId': 5, "), "expected \" '\" at \"})\""},
           Case{record("'requestId': 5 'numBanks': 1"), "expected \", \" at \"'numBanks': 1})\""},
           Case{record("'requestId' 5"), "expected \" : \" at \" 5})\""},
           Case{record("'owner': 'acl'"), "LocalTcamRequest has no such attribute: owner"},
           Case{record("'NumBanks': 1"), "LocalTcamRequest has no such attribute: NumBanks"},
           Case{record("'numBanks': 4294967296"), "attribute numBanks: number out of range"},
           // The bounds of the constructor hold for the whole text, however it names the counts.
           Case{record("'numBanks': 16, 'numBanks': 17"),
                "TcamRequest::numBanks < 0 or > AradTcam::Constants::numTcamBanks not allowed"},
           Case{record("'numKbpLsnBanks': 8, 'numKbpTcamBanks': 4294967295"),
                "TcamRequest::numKbpTcamBanks < 0 or > Kbp::TcamBank::numAllocatable not "
                "allowed"},
           Case{record("'tcamReqKey': Value('Hardware::Pelo::AradTcam::TcamReqKey', ** {'fapId': "
                       "2049})"),
                "attribute tcamReqKey: attribute fapId: FapId::value < FapId::min or > FapId::null "
                "not allowed"},
           Case{record("") + " x", "junk at column 59 deserializing " + record("") + " x"},
       }) {
    EXPECT_THAT([&] { parse(c.text); }, RefusesWith(c.refusal)) << c.text;
  }
}

}  // namespace
