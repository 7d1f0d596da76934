/*
 * Checks which database each KPU searches in the description that ltrDescription makes for a
 * logical table. Each case fills the information of slice 1 or the common information, has table 5
 * described from it, and compares the KPU and database pairs as well as the trace lines. KPU 0 has
 * database 35 unless a database of the program takes its place. A last test covers the bounds of
 * the program number.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "kbp/KbpCmdFixture.h"
#include "kbp/LtrDescription.h"

namespace KbpTest {
namespace {

using testing::ElementsAreArray;

struct Info {
  U32 database;
  U8 kpu;
  DbKeySize keySize = DbKeySize::udaPair;
  DbStorage storage = DbStorage::kbp;
  char const* slice = "slice1";  // "" for the common information
};

// The databases of a slice, or of the common information, that list program 5, the description of
// logical table 5 made from them for the slice, by KPU, and the trace lines of levels 0 and 8 that
// come with it.
struct DescriptionCase {
  std::string what;
  std::vector<Info> infos;
  // In ascending KPU order, because the comparison goes by position.
  std::vector<std::pair<U32, U32>> description;
  // In the order of the walk, not that of infos: KbpDatabases lists 7 before 8, yet 8 is traced
  // first.
  std::vector<std::string> traces;
};

class LtrDescriptionTest : public KbpCmdFixture,
                           public testing::WithParamInterface<DescriptionCase> {};

// The last database that the walk puts on a KPU stays there. In
// TheSlicesInformationBeforeTheCommon, the slice's on-chip record of 7 keeps the common one out, 8
// goes on KPU 1 and 12 then replaces it, which leaves {1, 12}. A refused database leaves its trace
// line but no pair.
TEST_P(LtrDescriptionTest, EachKbpDatabaseOfTheProgramIsSearchedByItsKpu) {
  // It lists program 4 alone, so it must add neither a pair nor a trace line: with no other
  // information the description stays {0, 35}.
  dbInfo("slice1", db(40), DbKeySize::udaPair, 1, {4});  // another program's
  for (Info const& info : GetParam().infos) {
    dbInfo(info.slice, db(info.database), info.keySize, info.kpu, {4, 5}, info.storage);
  }
  // Made after the information is stored, so that the lines compared are those of ltrDescription.
  TraceCapture trace({0, 8});
  Mox::Ptr<LtrInfo> const ltrInfo =
      ltrDescription(5, localStatus->sliceDbInfo(*sliceDbStatus(*pmfInfo, "slice1")));

  std::vector<std::pair<U32, U32>> description;
  for (auto const& [kpu, database] : ltrInfo->db()) {
    description.emplace_back(kpu.value(), Mox::numberOf(database));
  }
  EXPECT_EQ(ltrInfo->ltr(), LtrSet(5));
  EXPECT_THAT(description, ElementsAreArray(GetParam().description));
  EXPECT_THAT(trace.take(), ElementsAreArray(GetParam().traces));
}

// The walk visits databases 8, 12, 9 and 7 in this order, those of the slice before the common
// ones.
INSTANTIATE_TEST_SUITE_P(
    Programs, LtrDescriptionTest,
    testing::Values(
        DescriptionCase{"NoDatabaseOfTheProgram", {}, {{0, 35}}, {}},
        DescriptionCase{
            "OnChipDatabase", {{7, 1, DbKeySize::udaPair, DbStorage::onChip}}, {{0, 35}}, {}},
        DescriptionCase{"KbpDatabases",
                        {{7, 1}, {8, 2, DbKeySize::bits320}},
                        {{0, 35}, {1, 7}, {2, 8}},
                        {"ltrInfo ltr:5 kpu:2 db:8", "ltrInfo ltr:5 kpu:1 db:7"}},
        DescriptionCase{"CommonInformationOnly",
                        {{7, 1, DbKeySize::udaPair, DbStorage::kbp, ""}},
                        {{0, 35}, {1, 7}},
                        {"ltrInfo ltr:5 kpu:1 db:7"}},
        DescriptionCase{"TheSlicesInformationBeforeTheCommon",
                        {{7, 1, DbKeySize::udaPair, DbStorage::onChip},
                         {7, 1, DbKeySize::udaPair, DbStorage::kbp, ""},
                         {12, 1, DbKeySize::udaPair, DbStorage::kbp, ""},
                         {8, 1}},
                        {{0, 35}, {1, 12}},
                        {"ltrInfo ltr:5 kpu:1 db:8", "ltrInfo ltr:5 kpu:1 db:12"}},
        DescriptionCase{"TwoOnOneKpu",
                        {{7, 1}, {12, 1}},
                        {{0, 35}, {1, 7}},
                        {"ltrInfo ltr:5 kpu:1 db:12", "ltrInfo ltr:5 kpu:1 db:7"}},
        DescriptionCase{"ADatabaseOfAnyKeySizeOnKpu0",
                        {{9, 0, DbKeySize::smallest}},
                        {{0, 9}},
                        {"ltrInfo ltr:5 kpu:0 db:9"}},
        DescriptionCase{"NoSuchKpu",
                        {{7, 4}, {8, 3}},
                        {{0, 35}, {3, 8}},
                        {"ltrInfo ltr:5 kpu:3 db:8",
                         "ltrInfo ltr:5 kpu:4 db:7 left out: the KBP has KPUs 0 to 3"}},
        DescriptionCase{"KeySizeOfNoKpu",
                        {{7, 2, static_cast<DbKeySize>(2)}, {12, 3, DbKeySize::smallest}},
                        {{0, 35}},
                        {"ltrInfo ltr:5 kpu:3 db:12 left out: key size 0 is neither 1 nor 3",
                         "ltrInfo ltr:5 kpu:2 db:7 left out: key size 2 is neither 1 nor 3"}}),
    [](auto const& info) { return info.param.what; });

using LtrProgramTest = KbpCmdFixture;

// 128 is the null table itself and is accepted, so refusal starts at 129. With an empty status,
// the number alone decides.
TEST_F(LtrProgramTest, AProgramNumberAboveTheNullTableIsRefused) {
  std::vector<Mox::Ptr<TcamDbInfo const>> const status;
  EXPECT_EQ(ltrDescription(128, status)->ltr(), LtrSet::null());
  EXPECT_THAT([&] { ltrDescription(129, status); },
              RefusesWith("LtrSet::value < LtrSet::min or > LtrSet::null not allowed"));
}

}  // namespace
}  // namespace KbpTest
