/*
 * Checks the command batches that the TCAM manager builds to download profile tables and to reset
 * banks. A test arranges what it needs, calls start(), then has a fixture helper fill a fresh
 * batch and read it back as one string per command, so the order counts as much as the content.
 * The helpers do not queue their batch; the last test puts its own on the ring and compares what
 * reaches the simulated chips.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr Database db5 = db(5);
constexpr Database db6 = db(6);

class AradTcamDownloadTest : public AllocFixture {
 protected:
  std::vector<std::string> download(Cmdpipe::Fapmask const& fapmask) {
    Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
    aradTcam->doEnqueueTcamProfileDownload(batch, fapmask);
    return commandsOf(*batch);
  }

  // bankMap has one bit per bank, so 0x5 asks for banks 0 and 2.
  std::vector<std::string> resetBanks(U32 bankMap, FapId fapId) {
    Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
    aradTcam->doEnqueueResetBanks(batch, BankMap(bankMap), Cmdpipe::Fapmask(fapId));
    return commandsOf(*batch);
  }
};

// A slice's own information on a database wins over the common one, and a database whose entries
// do not fit the tables is left out of every slice. FAP 100 has no chip.
TEST_F(AradTcamDownloadTest, EachSliceGetsItsProfilesAndTheRestOfItsEntriesCleared) {
  commonDbInfo(db5, {.profileIndex = 9});
  // A 320-bit key takes two entries in a row, here 7 and 8.
  commonDbInfo(db6, {.keySize = DbKeySize::bits320, .profileIndex = 7});
  // The tables end at entry 47, so the second half of this key, at 48, has no place.
  commonDbInfo(db(12), {.keySize = DbKeySize::bits320, .profileIndex = 47});
  sliceDbInfo("slice1", db5, {.profileIndex = 5});
  // A database stored in the KBP gets no write and does not count as in use; otherwise slice1
  // would be cleared from entry 41 and not from 9.
  sliceDbInfo("slice1", db(8), {.storage = DbStorage::kbp, .profileIndex = 40});
  start();
  TraceCapture traces({0});
  // Profiles come in the order of their index, not of the database number: slice2 writes 6 (at 7)
  // before 5 (at 9). Clearing starts one past the highest entry in use and runs to 47, so start
  // and count add up to 48: 9 + 39 and 10 + 38.
  EXPECT_THAT(
      download(faps({1, 2, 100})),
      ElementsAre("owner db 0 fap 1 {1}", "owner db 0 fap 2 {2}",
                  // slice1: its own database 5 at entry 5, the common 6 at 7 and 8
                  "access db 5 fap 1 {1}", "pd db 5 fap 1 {1}", "access db 6 fap 1 {1}",
                  "pd db 6 fap 1 {1}", "access db 6 fap 1 entry 8 2nd {1}",
                  "pd db 6 fap 1 entry 8 2nd {1}", "init 0 entry 9 x39 {1}",
                  "init 10 entry 9 x39 {1}",
                  // slice2: the common 6, and 5 at entry 9
                  "access db 6 fap 2 {2}", "pd db 6 fap 2 {2}", "access db 6 fap 2 entry 8 2nd {2}",
                  "pd db 6 fap 2 entry 8 2nd {2}", "access db 5 fap 2 {2}", "pd db 5 fap 2 {2}",
                  "init 0 entry 10 x38 {2}", "init 10 entry 10 x38 {2}"));
  EXPECT_THAT(traces.take(),
              ElementsAre("AradTcamSm::doEnqueueTcamProfileDownload profile index 47 of db 12 "
                          "does not fit the profile tables of slice slice1",
                          "AradTcamSm::doEnqueueTcamProfileDownload profile index 47 of db 12 "
                          "does not fit the profile tables of slice slice2"));
}

// Entry 0 is never cleared, and a table in use to its last entry not at all.
TEST_F(AradTcamDownloadTest, TheClearedEntriesFollowTheHighestInUse) {
  sliceDbInfo("slice2", db5, {.profileIndex = 47});
  start();
  std::vector<std::string> const commands = download(Cmdpipe::Fapmask::allFaps());
  // 96 owner writes, then two clearing commands for slice1, which has no entry in use, and two
  // profile writes for each of FAPs 2 and 3. The check must stop the test on a mismatch, as the
  // indexing below relies on the size.
  ASSERT_EQ(commands.size(), 96U + 6U);
  EXPECT_EQ(commands.front(), "owner db 0 fap 0 {0}");
  EXPECT_EQ(commands[95], "owner db 0 fap 95 {95}");
  EXPECT_THAT(
      std::vector(commands.begin() + 96, commands.end()),
      ElementsAre("init 0 entry 1 x47 {0-1}", "init 10 entry 1 x47 {0-1}", "access db 5 fap 2 {2}",
                  "pd db 5 fap 2 {2}", "access db 5 fap 3 {3}", "pd db 5 fap 3 {3}"));
}

TEST_F(AradTcamDownloadTest, ASliceWithoutInformationGetsOnlyItsOwners) {
  commonDbInfo(db5, {.profileIndex = 4});
  start();
  // The common information on database 5 does not stand in for the missing directory: FAP 1 gets
  // neither profile nor clearing, while slice2 has entry 4 in use and is cleared from 5.
  pmfInfo->entity<Mox::Dir>("slice1")->entityPtrDel(TcamDbStatusDir::entryName);
  EXPECT_THAT(
      download(faps({1, 2})),
      ElementsAre("owner db 0 fap 1 {1}", "owner db 0 fap 2 {2}", "access db 5 fap 2 {2}",
                  "pd db 5 fap 2 {2}", "init 0 entry 5 x43 {2}", "init 10 entry 5 x43 {2}"));
}

// A FAP of type 3 has no banks 14 and 15; all 16 banks of another are cleared table by table.
TEST_F(AradTcamDownloadTest, AResetOfUnallocatedBanksKeepsToWhatTheFapHas) {
  fapTypeIs(fap(1), FapType::banks14);
  start();
  struct Case {
    U32 bankMap;
    FapId fapId;
    std::vector<std::string> commands;
  };
  // Without bits 14 and 15, 0xFFFF becomes 0x3fff. A second write then sets the reset bits back to
  // 0. Banks 0 to 11 follow with one hit command each, where FAP 0 takes them in runs of four.
  std::vector<std::string> type3Hits = {"reset 0x3fff {1}", "reset 0x0 {1}"};
  for (unsigned bank = 0; bank < 12; ++bank) {
    type3Hits.push_back("hit 0 bank " + std::to_string(bank) + " x1 {1}");
  }
  // FAP 40 is not there: its card may be back with a chip of either group when the ring runs.
  std::vector<std::string> withoutType = {"reset 0x3fff {40}", "reset 0x0 {40}"};
  for (unsigned bank = 0; bank < 12; ++bank) {
    withoutType.push_back("hit 0 bank " + std::to_string(bank) + " x1 {40}");
  }
  // Banks 0 and 2 (0x5) get a command each, banks 14 and 15 alone (0xC000) get no hit command, and
  // an empty map still gets both reset writes.
  for (auto const& [bankMap, fapId, commands] : std::vector<Case>{
           {0xFFFF,
            fap(0),
            {"reset 0xffff {0}", "reset 0x0 {0}", "hit 0 bank 0 x4 {0}", "hit 0 bank 4 x4 {0}",
             "hit 0 bank 8 x4 {0}", "hit 1 bank 0 x1 {0}", "hit 2 bank 0 x1 {0}",
             "hit 3 bank 0 x1 {0}", "hit 4 bank 0 x1 {0}", "hit 5 bank 0 x1 {0}",
             "hit 6 bank 0 x1 {0}", "hit 7 bank 0 x1 {0}", "hit 8 bank 0 x1 {0}"}},
           {0xFFFF, fap(1), type3Hits},
           {0xFFFF, fap(40), withoutType},
           {0x5,
            fap(0),
            {"reset 0x5 {0}", "reset 0x0 {0}", "hit 0 bank 0 x1 {0}", "hit 0 bank 2 x1 {0}"}},
           {0xC000, fap(0), {"reset 0xc000 {0}", "reset 0x0 {0}"}},
           {0, fap(0), {"reset 0x0 {0}", "reset 0x0 {0}"}},
       }) {
    SCOPED_TRACE(testing::Message() << "0x" << Mox::hex(bankMap) << " on fap " << fapId);
    EXPECT_THAT(resetBanks(bankMap, fapId), ElementsAreArray(commands));
  }
  TraceCapture traces({8});
  // The trace tells the map as it was asked for, 0xffff, although the command for this FAP carries
  // 0x3fff.
  resetBanks(0xFFFF, fap(1));
  EXPECT_THAT(traces.take(),
              ElementsAre("AradTcamSm::doEnqueueResetBanks bankMap=0xffff fapmask={1}"));
}

// FAP 0 has bank 0 of database 5, whose owner bits are 2; FAP 1 has no bank.
TEST_F(AradTcamDownloadTest, EachChipGetsItsOwnProfiles) {
  sliceDbInfo("slice1", db5, {.profileIndex = 5, .ownerBits = 2});
  start();
  // The owner register has two bits per bank, so owner bits 2 in bank 0 make the 0x2 written to
  // FAP 0; FAP 1 gets 0.
  put(fap(0), db5, 1);
  SimulatedChips chips(platform, cmdRingConfig);
  Mox::Ptr<TcamDownloadCmds> const batch = tcamDownloadCmdsFactory();
  aradTcam->doEnqueueTcamProfileDownload(batch, faps({0, 1}));
  cmdRingConfig->doCmdBatchEnq(batch);
  cmdRingConfig->enqVersionInc(1);
  // clang-format off
  EXPECT_THAT(chips.run(), ElementsAre(
      Cmdlet{fap(0), {0x35F80004, 0x524, 0x2}},
      Cmdlet{fap(1), {0x35F80004, 0x524, 0}},
      Cmdlet{fap(0), {0x25F80008, 0x1C100005, 0x3, 0}},
      Cmdlet{fap(0), {0x25F80004, 0x1C200005, 0x1}},
      Cmdlet{fap(1), {0x25F80008, 0x1C100005, 0, 0}},
      Cmdlet{fap(1), {0x25F80004, 0x1C200005, 0}},
      Cmdlet{fap(0), {0x19F80000, 0x1C100006, dataBus, 8, 42}},
      Cmdlet{fap(1), {0x19F80000, 0x1C100006, dataBus, 8, 42}},
      Cmdlet{fap(0), {0x19F80000, 0x1C200006, dataBus, 4, 42}},
      Cmdlet{fap(1), {0x19F80000, 0x1C200006, dataBus, 4, 42}}));
  // clang-format on
  EXPECT_EQ(chips.nextCompleted(), std::pair(Mox::Ptr<Cmdpipe::SchanCmds>(batch), faps({0, 1})));
  EXPECT_EQ(batch->refusals(), 0U);
  // 0x2F is entry 47, the last one cleared: 42 entries from 6, just above the one in use at 5.
  EXPECT_EQ(chips.chip(fap(1)).entry(63, 0x1C20002F), Sim::Chip::Words{0});
}

}  // namespace
}  // namespace AllocTest
