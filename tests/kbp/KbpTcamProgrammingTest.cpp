#include <gmock/gmock.h>

#include "support/Fapmasks.h"
#include "support/KbpFixture.h"

namespace KbpTest {
namespace {

using Hardware::Kbp::Kpu;
using Hardware::Kbp::LtrSet;
using Hardware::Kbp::ProgramPass;
using Hardware::Kbp::SliceProgramming;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Database kpu0Db = db(35);

auto ltrOf(U8 program) {
  return testing::Field(&Hardware::Kbp::ProgramWrites::ltr,
                        testing::Field(&Hardware::Kbp::LtrDescription::ltr, LtrSet(program)));
}

class KbpTcamProgrammingTest : public KbpFixture {
 protected:
  void kbpDbOnSlice(std::string const& slice, Database database, Kpu kpu, std::vector<U8> programs,
                    DbKeySize keySize = DbKeySize::bits320, DbStorage storage = DbStorage::kbp) {
    sliceStatus(slice).dbInfoIs({.db = database,
                                 .storage = storage,
                                 .keySize = keySize,
                                 .kpu = kpu,
                                 .programs = std::move(programs)});
  }

  TcamDbStatusDir& sliceStatus(std::string const& slice) const {
    return *sliceDbStatus(*pmfInfo, slice);
  }

  // The programming of the slice of that name.
  static SliceProgramming const& on(Hardware::Kbp::ProfileUpdatePlan const& plan,
                                    std::string const& slice) {
    auto const found = std::ranges::find(plan.slices, slice, &SliceProgramming::slice);
    EXPECT_NE(found, plan.slices.end()) << slice;
    return *found;
  }
};

TEST_F(KbpTcamProgrammingTest, AFapWithoutAGrantOfItsOwnIsProgrammedWithTheAllFapGrant) {
  start();
  put(allFaps, W, 2);
  Hardware::Kbp::ProfileUpdatePlan const plan = kbpTcam->profileUpdatePlan({fap(2), W});
  EXPECT_EQ(plan.grant, grant(allFaps, W));
  ASSERT_EQ(plan.slices.size(), 1U);
  SliceProgramming const& slice2 = plan.slices.front();
  EXPECT_EQ(slice2.slice, "slice2");
  EXPECT_EQ(slice2.share, faps({2}));
  ASSERT_EQ(slice2.programs.size(), 1U);
  EXPECT_THAT(slice2.programs.front().passes, ElementsAre(ProgramPass{fap(2), faps({2})}));
}

// W and N are in the common information only: the slice's information decides the programs'
// databases.
TEST_F(KbpTcamProgrammingTest, ProgramsComeInTheCollectionsOrderEachDescribedByTheSlice) {
  kbpDbOnSlice("slice1", db(45), Kpu(3), {1, 2, 4});
  start();
  Hardware::Kbp::ProfileUpdatePlan const plan = kbpTcam->profileUpdatePlan({fap(0), db(45)});
  ASSERT_EQ(plan.slices.size(), 1U);
  EXPECT_THAT(plan.slices.front().programs, ElementsAre(ltrOf(4), ltrOf(2), ltrOf(1)));
  EXPECT_EQ(plan.slices.front().programs.front().ltr.db,
            (std::map<Kpu, Database>{{Kpu(0), kpu0Db}, {Kpu(3), db(45)}}));
}

TEST_F(KbpTcamProgrammingTest, AKeyIsProgrammedOnlyWhereItsDatabaseLivesInTheKbp) {
  commonDbInfo(db(5), {});
  start();
  EXPECT_THAT(kbpTcam->profileUpdatePlan({allFaps, db(5)}).slices, IsEmpty());
  EXPECT_THAT(kbpTcam->profileUpdatePlan({fap(40), W}).slices, IsEmpty());
  sliceDbInfo("slice2", W, {});
  EXPECT_THAT(kbpTcam->profileUpdatePlan({allFaps, W}).slices,
              ElementsAre(testing::Field(&SliceProgramming::slice, "slice1")));
}

// Without its own pass, FAP 3's registers would show W's all-FAP bank alone, and lose N's.
TEST_F(KbpTcamProgrammingTest, AnAllFapPassIsFollowedByOneForEachFapWithAGrantOfItsOwn) {
  for (char const* const slice : {"slice1", "slice2"}) {
    kbpDbOnSlice(slice, W, Kpu(1), {1}, DbKeySize::udaPair);
    kbpDbOnSlice(slice, N, Kpu(2), {1});
  }
  start();
  put(fap(3), N, 1);
  put(allFaps, W, 1);
  Hardware::Kbp::ProfileUpdatePlan const plan = kbpTcam->profileUpdatePlan({allFaps, W});
  ASSERT_EQ(plan.slices.size(), 2U);
  EXPECT_THAT(on(plan, "slice1").programs.front().passes,
              ElementsAre(ProgramPass{allFaps, faps({0, 1})}));
  EXPECT_THAT(on(plan, "slice2").programs.front().passes,
              ElementsAre(ProgramPass{allFaps, faps({2, 3})}, ProgramPass{fap(3), faps({3})}));
}

TEST_F(KbpTcamProgrammingTest, OnePassGoesToEachFapOfAOneFapProgramming) {
  start();
  TcamDbStatusDir const& status = sliceStatus("slice1");
  EXPECT_THAT(kbpTcam->programWrites(faps({3, 7}), 1, status, false).passes,
              ElementsAre(ProgramPass{fap(3), faps({3})}, ProgramPass{fap(7), faps({7})}));
  EXPECT_THAT(kbpTcam->programWrites(faps({3, 7}), 1, status, true).passes,
              ElementsAre(ProgramPass{allFaps, faps({3, 7})}));
  EXPECT_THAT(kbpTcam->programWrites(faps({}), 1, status, true).passes, IsEmpty());
}

TEST_F(KbpTcamProgrammingTest, TheLtrLeavesOutTheDatabasesWhoseKeysItCannotBuild) {
  kbpDbOnSlice("slice1", db(46), Kpu(5), {1});
  kbpDbOnSlice("slice1", db(47), Kpu(3), {1}, DbKeySize::smallest);
  kbpDbOnSlice("slice1", db(48), Kpu(0), {1}, DbKeySize::smallest);
  kbpDbOnSlice("slice1", db(49), Kpu(1), {1}, DbKeySize::udaPair, DbStorage::onChip);
  start();
  TraceCapture traces({0});
  Hardware::Kbp::ProgramWrites const writes =
      kbpTcam->programWrites(faps({0}), 1, sliceStatus("slice1"), false);
  EXPECT_EQ(writes.ltr.db, (std::map<Kpu, Database>{{Kpu(0), db(48)}}));
  auto const lines = traces.take();
  EXPECT_THAT(lines, Contains("Kbp::TcamSm::doEnqueueProgramWrite leaving db 46 out of ltr 1: kpu "
                              "5 key size 3"));
  EXPECT_THAT(lines, Contains("Kbp::TcamSm::doEnqueueProgramWrite leaving db 47 out of ltr 1: kpu "
                              "3 key size 0"));
}

TEST_F(KbpTcamProgrammingTest, AProgramNumberAbove128IsPassedOverButRefusedWhenAskedFor) {
  kbpDbOnSlice("slice1", db(45), Kpu(3), {200, 128});
  start();
  TraceCapture traces({0});
  Hardware::Kbp::ProfileUpdatePlan const plan = kbpTcam->profileUpdatePlan({fap(0), db(45)});
  EXPECT_THAT(plan.slices.front().programs, ElementsAre(ltrOf(128)));
  EXPECT_THAT(traces.take(), Contains("Kbp::TcamSm::doEnqueueProfileUpdate program 200 of db 45 "
                                      "is no logical table"));
  EXPECT_THAT([&] { kbpTcam->programWrites(faps({0}), 129, sliceStatus("slice1"), false); },
              RefusesWith("LtrSet::value < LtrSet::min or > LtrSet::null not allowed"));
}

TEST_F(KbpTcamProgrammingTest, ADownloadUpdatesEachKbpDatabaseOfTheSlicesOnEachFapDatabaseFirst) {
  kbpDbOnSlice("slice1", db(50), Kpu(1), {1});
  kbpDbOnSlice("slice1", db(45), Kpu(2), {1});
  kbpDbOnSlice("slice2", db(45), Kpu(2), {1});
  kbpDbOnSlice("slice2", db(51), Kpu(3), {1}, DbKeySize::bits320, DbStorage::onChip);
  start();
  EXPECT_THAT(kbpTcam->downloadPlan(faps({0, 2})),
              ElementsAre(TcamReqKey(fap(0), db(45)), TcamReqKey(fap(2), db(45)),
                          TcamReqKey(fap(0), db(50)), TcamReqKey(fap(2), db(50))));
  EXPECT_THAT(kbpTcam->downloadPlan(faps({2})), ElementsAre(TcamReqKey(fap(2), db(45))));
  EXPECT_THAT(kbpTcam->downloadPlan(faps({40})), IsEmpty());
}

}  // namespace
}  // namespace KbpTest
