/*
 * Tests the table that maps KPUs to databases, and the lookup of the grant that a FAP is
 * programmed with. The first tests set and delete databases under a watch that records each
 * notification, and try the bounds of the table number. The lookup cases then store a FAP's own
 * grant, an all-FAP grant, both or neither, and compare the banks found.
 */
#include <string>

#include <gmock/gmock.h>

#include "kbp/KbpCmdFixture.h"
#include "kbp/KbpTcamGrant.h"
#include "support/Recording.h"

namespace KbpTest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DbWatch : public Recording<LtrInfo::NotifieeConst> {
 public:
  using Recording::Recording;
  void onDb(Kpu kpu) override { record("db " + Mox::valueToStrep(kpu)); }
};

TEST(LtrInfoTest, AKpuIsNotifiedWhenItsDatabaseChanges) {
  Mox::Ptr<LtrInfo> const info = ltrInfoFactory(LtrSet(7));
  // Declared before the watch that writes into it, so it is destroyed after it.
  Calls calls;
  Mox::Ptr<DbWatch> const watch = watching<DbWatch>(info, calls);

  info->dbIs(Kpu(3), db(9));
  // Setting the same database again is no change: five calls of dbIs give four notifications.
  info->dbIs(Kpu(3), db(9));
  info->dbIs(Kpu(3), db(10));
  info->dbIs(Kpu(0), db(35));
  info->dbIs(Kpu(2), db(11));
  EXPECT_THAT(calls, ElementsAre("db 3", "db 3", "db 0", "db 2"));
  EXPECT_EQ(info->ltr(), LtrSet(7));
  EXPECT_EQ(info->name(), "");

  std::vector<U32> kpus;
  for (auto const& [kpu, database] : info->db()) kpus.push_back(kpu.value());
  // Iteration goes by KPU number, although the KPUs were set in the order 3, 0, 2.
  EXPECT_THAT(kpus, ElementsAre(0, 2, 3));

  calls.clear();
  // Deleting an absent KPU returns dbNone and notifies nobody; deleting a present one returns its
  // last database.
  EXPECT_EQ(info->dbDel(Kpu(1)), Database::dbNone);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(info->dbDel(Kpu(3)), db(10));
  EXPECT_THAT(calls, ElementsAre("db 3"));
}

TEST(LtrInfoTest, ANumberAboveTheNullTableIsNoTable) {
  EXPECT_EQ(ltrInfoFactory(LtrSet(128))->ltr(), LtrSet::null());
  EXPECT_THAT([] { LtrSet(129); },
              RefusesWith("LtrSet::value < LtrSet::min or > LtrSet::null not allowed"));
}

// Which grants exist for database 5, and the banks that FAP 5 and all FAPs are programmed with.
struct LookupCase {
  std::string what;
  // No value means no grant, while 0 is a grant without banks. In OwnEmpty the own grant of 0
  // still wins over 0xC.
  std::optional<U32> ownBanks;
  std::optional<U32> allFapBanks;
  U32 fap5Banks;
  U32 allFapsBanks;
};

class GrantLookupTest : public KbpCmdFixture, public testing::WithParamInterface<LookupCase> {};

TEST_P(GrantLookupTest, AFapIsProgrammedWithItsOwnGrantElseTheAllFapGrant) {
  if (GetParam().ownBanks) grant(fap(5), db(5), *GetParam().ownBanks);
  if (GetParam().allFapBanks) grant(allFaps, db(5), *GetParam().allFapBanks);
  // A lookup that finds nothing must not leave an empty grant behind, so the count has to stay the
  // same.
  std::size_t const numGrants = localStatus->grant().size();
  EXPECT_EQ(Hardware::Kbp::getTcamGrant(localStatus, fap(5), db(5)).kbpTcamAllocation().value(),
            GetParam().fap5Banks);
  EXPECT_EQ(Hardware::Kbp::getTcamGrant(localStatus, allFaps, db(5)).kbpTcamAllocation().value(),
            GetParam().allFapsBanks);
  EXPECT_EQ(localStatus->grant().size(), numGrants);
}

INSTANTIATE_TEST_SUITE_P(Grants, GrantLookupTest,
                         testing::Values(LookupCase{"Both", 0x3, 0xC, 0x3, 0xC},
                                         LookupCase{"OwnAlone", 0x3, std::nullopt, 0x3, 0},
                                         LookupCase{"AllFapAlone", std::nullopt, 0xC, 0xC, 0xC},
                                         LookupCase{"OwnEmpty", 0, 0xC, 0, 0xC},
                                         LookupCase{"Neither", std::nullopt, std::nullopt, 0, 0}),
                         [](auto const& info) { return info.param.what; });

}  // namespace
}  // namespace KbpTest
