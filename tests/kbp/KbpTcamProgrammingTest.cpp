#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "bufpin/Bufpin.h"
#include "cmdpipe/CmdRingSm.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamReservationCmds.h"
#include "mox/ActivityLoop.h"
#include "sim/Chassis.h"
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
  return testing::ResultOf(
      [](Hardware::Kbp::ProgramWrites const& writes) { return writes.ltr->ltr(); },
      LtrSet(program));
}

// The databases of a logical table, by KPU.
std::map<Kpu, Database> searched(Hardware::Kbp::ProgramWrites const& writes) {
  std::map<Kpu, Database> databases;
  for (auto const& [kpu, database] : writes.ltr->db()) databases.emplace(kpu, database);
  return databases;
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

  // W and N, on KPUs 1 and 2, are searched by program 1 on both slices.
  void programOneOnBothSlices() {
    for (char const* const slice : {"slice1", "slice2"}) {
      kbpDbOnSlice(slice, W, Kpu(1), {1}, DbKeySize::udaPair);
      kbpDbOnSlice(slice, N, Kpu(2), {1});
    }
  }

  // N holds bank 0 on FAP 3 alone, so W's all-FAP grant takes bank 1.
  void ownGrantBesideTheAllFapGrant() {
    programOneOnBothSlices();
    start();
    put(fap(3), N, 1);
    put(allFaps, W, 1);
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

TEST_F(KbpTcamProgrammingTest, ProgramsComeInTheCollectionsOrderEachDescribedByTheSlice) {
  kbpDbOnSlice("slice1", db(45), Kpu(3), {1, 2, 4});
  start();
  Hardware::Kbp::ProfileUpdatePlan const plan = kbpTcam->profileUpdatePlan({fap(0), db(45)});
  ASSERT_EQ(plan.slices.size(), 1U);
  EXPECT_THAT(plan.slices.front().programs, ElementsAre(ltrOf(4), ltrOf(2), ltrOf(1)));
  EXPECT_EQ(searched(plan.slices.front().programs.front()),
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
  ownGrantBesideTheAllFapGrant();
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

// W and N, in the common information only, are searched on the KPUs it gives them; the slice's
// on-chip database on KPU 1 is not.
TEST_F(KbpTcamProgrammingTest, TheLtrLeavesOutTheDatabasesWhoseKeysItCannotBuild) {
  kbpDbOnSlice("slice1", db(46), Kpu(5), {1});
  kbpDbOnSlice("slice1", db(47), Kpu(3), {1}, DbKeySize::smallest);
  kbpDbOnSlice("slice1", db(48), Kpu(0), {1}, DbKeySize::smallest);
  kbpDbOnSlice("slice1", db(49), Kpu(1), {1}, DbKeySize::udaPair, DbStorage::onChip);
  start();
  TraceCapture traces({0});
  Hardware::Kbp::ProgramWrites const writes =
      kbpTcam->programWrites(faps({0}), 1, sliceStatus("slice1"), false);
  EXPECT_EQ(searched(writes),
            (std::map<Kpu, Database>{{Kpu(0), db(48)}, {Kpu(1), W}, {Kpu(2), N}}));
  auto const lines = traces.take();
  EXPECT_THAT(lines, Contains("ltrInfo ltr:1 kpu:5 db:46 left out: the KBP has KPUs 0 to 3"));
  EXPECT_THAT(lines, Contains("ltrInfo ltr:1 kpu:3 db:47 left out: key size 0 is neither 1 nor 3"));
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

// W and N are in the common information only, and so KBP databases of every slice.
TEST_F(KbpTcamProgrammingTest, ADownloadUpdatesEachKbpDatabaseOfTheSlicesOnEachFapDatabaseFirst) {
  kbpDbOnSlice("slice1", db(50), Kpu(1), {1});
  kbpDbOnSlice("slice1", db(45), Kpu(2), {1});
  kbpDbOnSlice("slice2", db(45), Kpu(2), {1});
  kbpDbOnSlice("slice2", db(51), Kpu(3), {1}, DbKeySize::bits320, DbStorage::onChip);
  start();
  EXPECT_THAT(
      kbpTcam->downloadPlan(faps({0, 2})),
      ElementsAre(TcamReqKey(fap(0), W), TcamReqKey(fap(2), W), TcamReqKey(fap(0), N),
                  TcamReqKey(fap(2), N), TcamReqKey(fap(0), db(45)), TcamReqKey(fap(2), db(45)),
                  TcamReqKey(fap(0), db(50)), TcamReqKey(fap(2), db(50))));
  // Where the slice has information of its own, it decides.
  kbpDbOnSlice("slice2", W, Kpu(1), {1}, DbKeySize::udaPair, DbStorage::onChip);
  EXPECT_THAT(kbpTcam->downloadPlan(faps({2})),
              ElementsAre(TcamReqKey(fap(2), N), TcamReqKey(fap(2), db(45))));
  EXPECT_THAT(kbpTcam->downloadPlan(faps({40})), IsEmpty());
}

// Where a KBP write goes: its FAPs, and the address of its register on the device.
struct Write {
  Cmdpipe::Fapmask faps;
  U32 address;

  bool operator==(Write const&) const = default;
  friend void PrintTo(Write const& write, std::ostream* out) {
    *out << write.faps << " 0x" << std::hex << write.address;
  }
};
using Writes = std::vector<Write>;

// A write's cmdlet is 18 words, and ends in the ILKN header, most significant byte first: the
// address is its low 24 bits, bytes 69 to 71.
U32 addressOf(Cmdpipe::SchanCmd const& cmd) {
  std::array<U32, 18> cmdlet{};
  cmd.fillSchanCmdlet(cmdlet.data(), Hardware::ChipType::model5, 0);
  std::array<U8, sizeof cmdlet> bytes{};
  std::memcpy(bytes.data(), cmdlet.data(), bytes.size());
  return U32{bytes[69]} << 16 | U32{bytes[70]} << 8 | bytes[71];
}

Writes writesOf(Cmdpipe::SchanCmds const& batch) {
  Writes writes;
  for (auto const& [sequence, cmd] : batch.cmd()) {
    writes.push_back({cmd->fapmask(), addressOf(*cmd)});
  }
  return writes;
}

Writes joined(std::initializer_list<Writes> parts) {
  Writes all;
  for (Writes const& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Low-power mode and the UDA configuration, which come first on every slice.
Writes deviceSetUp(Cmdpipe::Fapmask const& faps) { return {{faps, 0x10}, {faps, 0x11}}; }

// The configurations of the eight blocks of a bank, 32 addresses apart from the first.
Writes bankBlocks(Cmdpipe::Fapmask const& faps, U32 firstBlock) {
  Writes writes;
  for (U32 block = 0; block < 8; ++block) writes.push_back({faps, firstBlock + block * 0x20});
  return writes;
}

// The 25 registers of the logical table whose registers lie from `table` on: the block selects,
// the parallel searches, the superblock KPU select, both range insertions, the extended
// capability, the two key constructions of KPU 0, 1, 2 and 3 in turn, and the opcode extension.
Writes program(Cmdpipe::Fapmask const& faps, U32 table) {
  constexpr std::array<U32, 25> registers{0x00, 0x01, 0x02, 0x03, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                                          0x0D, 0x0E, 0x0F, 0x04, 0x10, 0x11, 0x12, 0x20, 0x21,
                                          0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x13};
  Writes writes;
  for (U32 const offset : registers) writes.push_back({faps, table + offset});
  return writes;
}

// W and N are KBP databases of program 1 on both slices, and database 45, on slice1 alone, of
// programs 200 and 128. W holds banks 0 and 1 on all FAPs.
class KbpProfileUpdateTest : public KbpTcamProgrammingTest {
 protected:
  KbpProfileUpdateTest() {
    programOneOnBothSlices();
    kbpDbOnSlice("slice1", db(45), Kpu(3), {200, 128});
    start();
    put(allFaps, W, 2);
  }

  // The batches queued since the last call, in their order.
  std::vector<Mox::Ptr<TcamReservationCmds>> queued() {
    std::vector<Mox::Ptr<TcamReservationCmds>> batches;
    while (Mox::Ptr<Cmdpipe::SchanCmds> const batch = cmdRingConfig->cmdBatchDeq()) {
      batches.push_back(Mox::dynamicCast<TcamReservationCmds>(batch));
      EXPECT_TRUE(batches.back()) << "a batch of another class";
    }
    EXPECT_EQ(cmdRingConfig->enqVersion(), versionsSeen_ + batches.size());
    versionsSeen_ = cmdRingConfig->enqVersion();
    return batches;
  }

 private:
  U64 versionsSeen_ = 0;
};

// A profile update of a key, the grant that the batch carries, and what the batch writes.
struct UpdateCase {
  char const* name;
  TcamReqKey key;
  TcamReqKey grantOf;
  Writes writes;
};

void PrintTo(UpdateCase const& c, std::ostream* out) { *out << c.name; }

// Slices come in the order of the platform's collection, slice1 first.
UpdateCase const updateCases[] = {
    {"AnAllFapKeyProgramsEachSliceWithAllOfItsFaps",
     {allFaps, W},
     {allFaps, W},
     joined({deviceSetUp(faps({0, 1})), bankBlocks(faps({0, 1}), 0x1000),
             bankBlocks(faps({0, 1}), 0x1100), program(faps({0, 1}), 0x8100),
             deviceSetUp(faps({2, 3})), bankBlocks(faps({2, 3}), 0x1000),
             bankBlocks(faps({2, 3}), 0x1100), program(faps({2, 3}), 0x8100)})},
    {"AFapWithoutAGrantOfItsOwnIsProgrammedAloneWithTheAllFapGrant",
     {fap(2), W},
     {allFaps, W},
     joined({deviceSetUp(faps({2})), bankBlocks(faps({2}), 0x1000), bankBlocks(faps({2}), 0x1100),
             program(faps({2}), 0x8100)})},
    {"AKeyWithoutBanksConfiguresNoBlock",
     {fap(0), N},
     {fap(0), N},
     joined({deviceSetUp(faps({0})), program(faps({0}), 0x8100)})},
    {"AProgramNumberAbove128IsPassedOver",
     {fap(1), db(45)},
     {fap(1), db(45)},
     joined({deviceSetUp(faps({1})), program(faps({1}), 0x10000)})},
};

class KbpProfileUpdateBatchTest : public KbpProfileUpdateTest,
                                  public testing::WithParamInterface<UpdateCase> {};

TEST_P(KbpProfileUpdateBatchTest, OneBatchForTheKeyWritesItsSlicesInTurn) {
  UpdateCase const& c = GetParam();
  kbpTcam->doEnqueueProfileUpdate(c.key);
  auto const batches = queued();
  ASSERT_EQ(batches.size(), 1U);
  EXPECT_EQ(batches.front()->tcamReqKey(), c.key);
  EXPECT_EQ(batches.front()->grant(), TcamGrant(grant(c.grantOf.fapId(), c.grantOf.db())));
  EXPECT_EQ(writesOf(*batches.front()), c.writes);
}

INSTANTIATE_TEST_SUITE_P(Keys, KbpProfileUpdateBatchTest, testing::ValuesIn(updateCases),
                         [](auto const& info) { return std::string(info.param.name); });

// An on-chip database, a FAP in no slice and a FAP that no mask holds.
TEST_F(KbpProfileUpdateTest, NothingIsQueuedWhereNoSliceIsProgrammed) {
  commonDbInfo(db(5), {});
  kbpTcam->doEnqueueProfileUpdate({allFaps, db(5)});
  kbpTcam->doEnqueueProfileUpdate({fap(40), W});
  EXPECT_THAT([&] { kbpTcam->doEnqueueProfileUpdate({fap(129), W}); },
              RefusesWith("FapId::value < FapId::min or > FapId::null not allowed"));
  EXPECT_THAT(queued(), IsEmpty());
}

TEST_F(KbpProfileUpdateTest, TheUpdateTracesEachProgramAndEachSliceItCannotRead) {
  platform->fapmaskForSliceIs("slice3", faps({4}));
  pmfInfo->entityIs<Mox::Dir>("slice3");
  TraceCapture traces({0, 8});
  kbpTcam->doEnqueueProfileUpdate({fap(1), W});
  kbpTcam->doEnqueueProfileUpdate({fap(4), W});
  kbpTcam->doEnqueueProfileUpdate({fap(0), db(46)});
  EXPECT_THAT(traces.take(),
              ElementsAre("Kbp::TcamSm::doEnqueueProfileUpdate 40 fapId:1",
                          "Kbp::TcamSm::doEnqueueProgramWrite fapmask:{1} program:1",
                          "ltrInfo ltr:1 kpu:1 db:40", "ltrInfo ltr:1 kpu:2 db:41",
                          "Kbp::TcamSm::doEnqueueProfileUpdate 40 fapId:4",
                          "Kbp::TcamSm::doEnqueueProfileUpdate dbStatus does not exist for 40 for "
                          "slice3",
                          "Kbp::TcamSm::doEnqueueProfileUpdate 46 fapId:0",
                          "Kbp::TcamSm::doEnqueueProfileUpdate dbInfo does not exist for 46 for "
                          "slice1"));
  EXPECT_EQ(queued().size(), 1U);
}

// The program writes of the direct call come as they would in an update; only the update passes
// over a program number that names no logical table.
TEST_F(KbpProfileUpdateTest, TheProgramWritesOfADirectCallAreAppendedToTheBatch) {
  Mox::Ptr<Cmdpipe::SchanCmds> const cmds = Cmdpipe::schanCmdsFactory();
  kbpTcam->doEnqueueProgramWrite(cmds, faps({0, 1}), 1, &sliceStatus("slice1"), true);
  kbpTcam->doEnqueueProgramWrite(cmds, faps({0, 1}), 128, &sliceStatus("slice1"), false);
  EXPECT_EQ(writesOf(*cmds), joined({program(faps({0, 1}), 0x8100), program(faps({0}), 0x10000),
                                     program(faps({1}), 0x10000)}));
  EXPECT_THAT(
      [&] { kbpTcam->doEnqueueProgramWrite(cmds, faps({0}), 129, &sliceStatus("slice1"), true); },
      RefusesWith("LtrSet::value < LtrSet::min or > LtrSet::null not allowed"));
  EXPECT_EQ(cmds->cmdCount(), 75U);
  EXPECT_THAT(queued(), IsEmpty());
}

// Database 45 is found on slice1 alone, so FAP 2 has no information on it and gets no batch.
TEST_F(KbpProfileUpdateTest, ADownloadQueuesABatchOfItsOwnForEachUpdate) {
  Mox::Ptr<TcamDownloadCmds> const download = tcamDownloadCmdsFactory();
  kbpTcam->doEnqueueTcamProfileDownload(download, faps({0, 2}));
  std::vector<TcamReqKey> keys;
  for (auto const& batch : queued()) keys.push_back(batch->tcamReqKey());
  EXPECT_THAT(keys, ElementsAre(TcamReqKey(fap(0), W), TcamReqKey(fap(2), W), TcamReqKey(fap(0), N),
                                TcamReqKey(fap(2), N), TcamReqKey(fap(0), db(45))));
  EXPECT_EQ(download->cmdCount(), 0U);
}

// Released KBP blocks are not disabled: the reset only traces.
TEST_F(KbpProfileUpdateTest, ABankResetQueuesNothing) {
  Mox::Ptr<TcamDownloadCmds> const download = tcamDownloadCmdsFactory();
  TraceCapture traces({8});
  kbpTcam->doEnqueueResetBanks(download, BankMap(0xF0), faps({2}));
  kbpTcam->doEnqueueResetBanks(nullptr, BankMap(), faps({}));
  EXPECT_THAT(traces.take(),
              ElementsAre("Kbp::TcamSm::doEnqueueResetBanks bankMap=0xf0 fapmask={2}",
                          "Kbp::TcamSm::doEnqueueResetBanks bankMap=0x0 fapmask={}"));
  EXPECT_EQ(download->cmdCount(), 0U);
  EXPECT_THAT(queued(), IsEmpty());
}

// The real ring behind the machines' ring configuration, and a simulated chip of type 5 at each
// FAP 0 to 3, whose KBPs keep what the ring's cmdlets write.
class KbpTcamRingTest : public KbpTcamProgrammingTest {
 protected:
  KbpTcamRingTest() {
    for (U32 const number : {0, 1, 2, 3}) {
      chassis->chipIs(fap(number), Hardware::ChipType::model5, platform->fapName(fap(number)));
    }
    pairs->statusIs(cmdRingConfig, ringStatus);
    static U32 rings = 0;
    std::string const name = "KbpTcamRingTest-" + std::to_string(++rings);
    U32 const busAddress = bufpin_alloc_func(name.c_str(), ringBytes, "KbpTcamRingTest");
    auto const hostAddress = reinterpret_cast<std::uintptr_t>(bufpin_map(name.c_str(), 1, 0, 0));
    ringSm = Cmdpipe::cmdRingSmFactory(
        "tcam", pairs, nullptr, nullptr,
        Mox::make<Cmdpipe::CmdpipeCmdRing>("tcam", ringBytes, hostAddress, busAddress),
        loop.clock(), loop.clock(), 4);
  }
  ~KbpTcamRingTest() override {
    loop.run();
    Cmdpipe::schanBusIs(formerBus);
  }

  std::optional<Sim::Chip::KbpValue> kbpRegister(U32 fapNumber, U32 address) const {
    return chassis->chip(fap(fapNumber))->kbpRegister(address);
  }

  static constexpr U32 ringBytes = 4096;
  Mox::ActivityLoop& loop = Mox::activityLoop();
  Mox::Ptr<Sim::Chassis> chassis = Mox::make<Sim::Chassis>(platform);
  Mox::Ptr<Cmdpipe::SchanBus> formerBus = Cmdpipe::schanBusIs(chassis);
  Mox::Ptr<Cmdpipe::CmdRingStatus> ringStatus = Mox::make<Cmdpipe::CmdRingStatus>("status");
  Mox::Ptr<Cmdpipe::CmdRingConfigStatusPairs> pairs =
      Cmdpipe::cmdRingConfigStatusPairsFactory("pairs");
  Mox::Ptr<Cmdpipe::CmdRingSm> ringSm;
};

// Each FAP's logical table searches the banks of the grants that it holds: FAP 3's those of both
// databases.
TEST_F(KbpTcamRingTest, AnAllFapUpdateLeavesEachFapSearchingTheBanksOfItsOwnGrants) {
  ownGrantBesideTheAllFapGrant();
  ASSERT_EQ(kbpAllocation(fap(3), N), 0x1U);
  ASSERT_EQ(kbpAllocation(allFaps, W), 0x2U);
  ASSERT_EQ(uda(1), 225U);

  kbpTcam->doEnqueueProfileUpdate({allFaps, W});
  loop.run();

  Mox::Ptr<Cmdpipe::CmdsStatus> const completed = ringStatus->cmdsCompletedDeq();
  ASSERT_TRUE(completed);
  EXPECT_EQ(completed->fapmask(), faps({0, 1, 2, 3}));
  Mox::Ptr<Cmdpipe::SchanCmds> const batch = completed->cmdBatchDeq();
  EXPECT_EQ(batch->refusals(), 0U);
  EXPECT_EQ(Mox::dynamicCast<TcamReservationCmds>(batch)->tcamReqKey(), TcamReqKey(allFaps, W));
  for (U32 const number : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "FAP " << number);
    // Blocks 8 and 15: enabled, 160 bits wide, their results in UDA banks 225 and 226, where
    // block 15 starts seven blocks' results after block 8. Bank 0 is not W's to configure.
    EXPECT_EQ(kbpRegister(number, 0x1100), (Sim::Chip::KbpValue{0, 0x1C2003}));
    EXPECT_EQ(kbpRegister(number, 0x11E0), (Sim::Chip::KbpValue{0, 0x1C5803}));
    EXPECT_FALSE(kbpRegister(number, 0x1000));
  }
  // Block select 0: a byte of blocks per bank; superblock KPU select: two bits of KPU per bank.
  EXPECT_EQ(kbpRegister(2, 0x8100), (Sim::Chip::KbpValue{0, 0xFF00}));
  EXPECT_EQ(kbpRegister(2, 0x8104), (Sim::Chip::KbpValue{0, 0x4}));
  EXPECT_EQ(kbpRegister(3, 0x8100), (Sim::Chip::KbpValue{0, 0xFFFF}));
  EXPECT_EQ(kbpRegister(3, 0x8104), (Sim::Chip::KbpValue{0, 0x6}));
}

// W's all-FAP record of bank 0 took two UDA banks, as both slices gave W key size 1; slice2 gives
// it key size 3 since. A download's update writes bank 0's blocks on every FAP as wide as the
// record, with block 7 seven pairs of blocks' results after block 0: on FAPs 2 and 3 too.
TEST_F(KbpTcamRingTest, BlocksAreAsWideAsTheirRecordWhateverTheSliceSaysSince) {
  programOneOnBothSlices();
  start();
  put(allFaps, W, 1);
  ASSERT_EQ(uda(0), 224U);
  kbpDbOnSlice("slice2", W, Kpu(1), {1}, DbKeySize::bits320);

  kbpTcam->doEnqueueProfileUpdate({allFaps, W});
  loop.run();

  for (U32 const number : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "FAP " << number);
    EXPECT_EQ(kbpRegister(number, 0x1000), (Sim::Chip::KbpValue{0, 0x1C0003}));
    EXPECT_EQ(kbpRegister(number, 0x10E0), (Sim::Chip::KbpValue{0, 0x1C3803}));
  }
}

}  // namespace
}  // namespace KbpTest
