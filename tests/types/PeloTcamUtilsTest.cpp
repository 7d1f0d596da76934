/*
 * Tests the arithmetic between LSN banks and UDA banks, and the two lookups that find which TCAM
 * grant applies to a FAP. The conversion tests run tables of cases in each direction, then the
 * null and out-of-range inputs. The lookup tests fill a LocalStatus with grants and compare the
 * answer for a FAP and database with a freshly built grant or its banks. The last test also writes
 * the GrantStatus that its LocalStatus was built on, so there the order of the writes decides each
 * expected result.
 */
#include <gmock/gmock.h>

#include "support/Capture.h"
#include "types/PeloTcamUtils.h"

namespace {

using Hardware::Kbp::LsnBank;
using Hardware::Kbp::UdaBank;
using Hardware::Pelo::FapId;
using namespace Hardware::Pelo::AradTcam;

// The null bank lies inside the accepted range: 248 passes and 249 is refused.
char const* const udaRefusal = "UdaBank::value < UdaBank::min or > UdaBank::null not allowed";

TEST(PeloTcamUtilsTest, AUdaBankIsThirtyTwoTimesItsLsnBankPlusItsOffset) {
  struct Case {
    U8 lsn, offset;
    U16 uda;
  };
  // The offset is not confined to 0 to 31. LSN bank 0 with offset 200 gives 200, which is also
  // bank 6 with offset 8, so different pairs can give the same UDA bank.
  for (Case const c : {Case{0, 0, 0}, Case{3, 5, 101}, Case{6, 31, 223}, Case{7, 23, 247},
                       Case{7, 24, 248}, Case{0, 200, 200}}) {
    EXPECT_EQ(lsnOffsetToUdaBank(LsnBank(c.lsn), c.offset), UdaBank(c.uda)) << c.uda;
  }
  EXPECT_EQ(lsnOffsetToUdaBank(LsnBank(7), 24), UdaBank::null());
  EXPECT_THAT([] { lsnOffsetToUdaBank(LsnBank(7), 25); }, RefusesWith(udaRefusal));
  // 1 * 32 + 255 is 287, which an 8-bit sum would cut to 31 and accept. The refusal shows that the
  // sum is formed in a wider type.
  EXPECT_THAT([] { lsnOffsetToUdaBank(LsnBank(1), 255); }, RefusesWith(udaRefusal));
  EXPECT_THAT([] { lsnOffsetToUdaBank(LsnBank::null(), 0); },
              FailsAssertion("lsn != Kbp::LsnBank::null()"));
}

TEST(PeloTcamUtilsTest, AUdaBankSplitsIntoItsLsnBankAndOffset) {
  struct Case {
    U16 uda;
    U8 lsn, offset;
  };
  for (Case const c : {Case{101, 3, 5}, Case{0, 0, 0}, Case{247, 7, 23}, Case{32, 1, 0}}) {
    LsnBank lsn;
    // 99 is none of the expected offsets, so an offset left unwritten shows, even in the cases
    // that expect 0.
    U8 offset = 99;
    udaBankToLsnOffset(lsn, offset, UdaBank(c.uda));
    EXPECT_EQ(lsn, LsnBank(c.lsn)) << c.uda;
    EXPECT_EQ(offset, c.offset) << c.uda;
  }
  LsnBank lsn(2);
  U8 offset = 9;
  // The null check comes before either output is written, so the caller's 2 and 9 survive the
  // refusal.
  EXPECT_THAT([&] { udaBankToLsnOffset(lsn, offset, UdaBank::null()); },
              FailsAssertion("uda != Kbp::UdaBank::null()"));
  EXPECT_EQ(lsn, LsnBank(2));
  EXPECT_EQ(offset, 9);
}

class GetTcamGrantTest : public testing::Test {
 protected:
  // The grants built here differ only in FAP, request and reset banks, so an equality check tells
  // which stored grant a lookup returned.
  static LocalTcamGrant grantFor(FapId fap, U32 requestId, AradBankMap resetBanks = {}) {
    return LocalTcamGrant({fap, db}, requestId, "acl", TcamAllocationResult::granted,
                          AradBankMap(0x3), {}, {}, OlmTcam::TcamKeyVersion(1), resetBanks);
  }
  TcamGrant lookUp(FapId fap) const { return getTcamGrant(localStatus, fap, db); }

  // Static, so that grantFor and the lambda without captures further down can use it.
  static constexpr Database db = Database(23);
  Mox::Ptr<LocalStatus> localStatus =
      localStatusFactory("localStatus", nullptr, nullptr, nullptr, nullptr);
};

TEST_F(GetTcamGrantTest, AFapsOwnGrantWinsAndTheAllFapGrantServesTheOthers) {
  localStatus->grantIs(grantFor(FapId(5), 1));
  localStatus->grantIs(grantFor(FapId::allFap(), 2));
  // This grant is FAP 6's own, but for database 24, so a lookup in database 23 passes over it and
  // falls back to the all-FAP grant.
  localStatus->grantIs(LocalTcamGrant({FapId(6), Database(24)}, 3, "qos", {}, {}, {}, {}, {}, {}));

  EXPECT_EQ(lookUp(FapId(5)), grantFor(FapId(5), 1));
  TcamGrant const other = lookUp(FapId(6));
  EXPECT_EQ(other, grantFor(FapId::allFap(), 2));
  // The answer keeps the key it was stored under, 0x7FE for all FAPs, and does not take on the FAP
  // that was asked for.
  EXPECT_EQ(other.tcamReqKey().fapId(), FapId(0x7FE));
  EXPECT_EQ(lookUp(FapId::allFap()), grantFor(FapId::allFap(), 2));
}

TEST_F(GetTcamGrantTest, WithoutAnAllFapGrantAFapWithoutItsOwnGetsTheDefault) {
  localStatus->grantIs(grantFor(FapId(5), 1));
  TcamGrant const none = lookUp(FapId(6));
  EXPECT_EQ(none, TcamGrant());
  EXPECT_EQ(none.tcamReqKey(), TcamReqKey(FapId(0x800), Database(0)));
  // The key version does not tell the default from a stored grant, as the grants built here have
  // version 1 too; the key does.
  EXPECT_EQ(none.tcamKeyVersion(), OlmTcam::TcamKeyVersion(1));
  EXPECT_EQ(lookUp(FapId::allFap()), TcamGrant());
}

TEST_F(GetTcamGrantTest, TheAnswerLeavesOutTheResetBanks) {
  localStatus->grantIs(grantFor(FapId(5), 1, AradBankMap(0x1)));
  localStatus->grantIs(grantFor(FapId(6), 1, AradBankMap(0x2)));
  TcamGrant five = lookUp(FapId(5));
  // With the keys made equal, only reset banks carried into the answers could still make them
  // differ.
  five.tcamReqKeyIs({FapId(6), db});
  EXPECT_EQ(five, lookUp(FapId(6)));

  EXPECT_THAT([] { getTcamGrant(nullptr, FapId(5), db); }, FailsAssertion("localStatus"));
}

// The all-FAP grant of request 2 holds banks 0 to 2; its programming was refused twice, and the
// failure that answers it shows banks 0 and 1, which the chips may still hold. FAP 5's own grant
// of request 4 was answered so too, with no bank. The writes are of another key's batch.
TEST(GrantOnChipsTest, AGrantAnsweredWithAFailureIsOnTheChipsWithTheBanksThatTheFailureShows) {
  constexpr Database db = Database(7);
  auto const grantStatus = Mox::make<GrantStatus>("grantStatus");
  auto const localStatus =
      localStatusFactory("localStatus", nullptr, grantStatus, nullptr, nullptr);
  auto const local = [&](FapId fap, U32 requestId, U16 banks) {
    localStatus->grantIs(LocalTcamGrant({fap, db}, requestId, "qos", TcamAllocationResult::granted,
                                        AradBankMap(banks), {}, {}, OlmTcam::TcamKeyVersion(1),
                                        {}));
  };
  auto const answer = [&](FapId fap, U32 requestId, U16 banks) {
    grantStatus->grantIs(TcamGrant({fap, db}, requestId, "qos", TcamAllocationResult::noDbInfo,
                                   AradBankMap(banks), {}, {}, OlmTcam::TcamKeyVersion(1)));
  };
  std::optional<TcamReqKey> const other = TcamReqKey(FapId(3), Database(5));
  local(FapId::allFap(), 2, 0x7);
  EXPECT_EQ(grantOnChips(*localStatus, FapId(3), db, other).allocation(), AradBankMap(0x7));
  // The answer counts because its request, 2, is that of the local grant: the expected banks
  // shrink from 0x7 to the 0x3 it shows.
  answer(FapId::allFap(), 2, 0x3);
  EXPECT_EQ(grantOnChips(*localStatus, FapId(3), db, other).allocation(), AradBankMap(0x3));
  local(FapId(5), 4, 0x30);
  answer(FapId(5), 4, 0x0);
  // FAP 5's own grant has no bank on the chips, so the lookup goes on to the all-FAP grant, whose
  // failure shows 0x3.
  EXPECT_EQ(grantOnChips(*localStatus, FapId(5), db, other).allocation(), AradBankMap(0x3));
  // The key's own batch writes its grant; so does every batch once the answer is of another
  // request.
  TcamReqKey const allFapKey(FapId::allFap(), db);
  EXPECT_EQ(grantOnChips(*localStatus, FapId(3), db, allFapKey).allocation(), AradBankMap(0x7));
  // Request 1 is not the local grant's request 2, so this failure does not count and the local 0x7
  // is expected again.
  answer(FapId::allFap(), 1, 0x3);
  EXPECT_EQ(grantOnChips(*localStatus, FapId(3), db, other).allocation(), AradBankMap(0x7));
}

}  // namespace
