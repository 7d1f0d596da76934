#include <gmock/gmock.h>

#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

class ResourceSmFapDataTest : public AllocFixture {};

// The records are the working copy: a decision leaves in them what it published.
TEST_F(ResourceSmFapDataTest, EachFapHasARecordOfItsFreeBanks) {
  commonDbInfo(db(5), {});
  commonDbInfo(db(6), {});
  start();
  ASSERT_EQ(aradTcam->resourceSmFapData().size(), 96U);
  for (auto const& [fapId, record] : aradTcam->resourceSmFapData()) {
    EXPECT_EQ(record->fapId(), fapId);
    EXPECT_TRUE(fapId.isSupported());
  }
  EXPECT_FALSE(aradTcam->resourceSmFapData(allFaps));

  put(allFaps, db(5), 1);
  put(fap(3), db(6), 2);
  EXPECT_EQ(aradTcam->resourceSmFapData(fap(2))->freeBanks(), BankMap(0xFFFE));
  EXPECT_EQ(aradTcam->resourceSmFapData(fap(3))->freeBanks(), BankMap(0xFFF8));
  EXPECT_EQ(aradTcam->freeBanks(allFaps), BankMap(0xFFF8));
  EXPECT_THAT([&] { aradTcam->freeBanksIs(allFaps, BankMap(0x1)); },
              FailsAssertion("fapId <= FapId().maxSupported()"));

  aradTcam->resourceSmFapDataDel(fap(7));
  EXPECT_EQ(aradTcam->freeBanks(fap(7)), BankMap());
  aradTcam->doBaseInit();
  EXPECT_EQ(aradTcam->resourceSmFapData().size(), 96U);
  EXPECT_EQ(aradTcam->freeBanks(fap(3)), BankMap(0xFFF8));
}

}  // namespace
}  // namespace AllocTest
