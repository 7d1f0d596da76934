/*
 * Checks that a shared-database collection holds each number once and that deletion reports
 * whether the entry was present.
 */
#include <vector>

#include <gmock/gmock.h>

#include "types/TcamSharedDbs.h"

namespace {

using Hardware::Pelo::AradTcam::Database;
using Hardware::Pelo::AradTcam::TcamSharedDbs;

TEST(TcamSharedDbsTest, KeepsEachDatabaseOnceInCollectionOrder) {
  Mox::Ptr<TcamSharedDbs> const shared = Mox::make<TcamSharedDbs>(Database(9));
  EXPECT_EQ(shared->primaryDb(), Database(9));
  for (U32 const db : {23, 24, 23, 26}) shared->dbIs(Database(db), true);
  std::vector<U32> dbs;
  for (auto const& [db, shares] : shared->db()) dbs.push_back(Mox::numberOf(db));
  // Adding 23 twice leaves one entry, and primary 9 is not listed. ElementsAre also fixes the
  // order, which is neither insertion nor numeric.
  EXPECT_THAT(dbs, testing::ElementsAre(24, 26, 23));

  EXPECT_FALSE(shared->dbDel(Database(27)));
  EXPECT_TRUE(shared->dbDel(Database(26)));
  EXPECT_FALSE(shared->db(Database(26)));
  shared->dbDelAll();
  EXPECT_TRUE(shared->db().empty());
}

}  // namespace
