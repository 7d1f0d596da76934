#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "bufpin/Bufpin.h"
#include "cmdpipe/CmdRingSm.h"
#include "cmds/CmdsFixture.h"
#include "mox/ActivityLoop.h"
#include "sim/Chassis.h"

namespace CmdsTest {
namespace {

using Sim::Chassis;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Cmdlet = Chassis::Cmdlet;

constexpr Database db5 = db(5);
constexpr U32 dataBytes = 16384;

// The real ring and its machine, with simulated chips at FAPs 0 (chip type 3), 1 (type 10) and 2
// (type 8); FAP 5 is not there. The commands copy by DMA from a data buffer of 16 KiB whose word i
// holds 0xD000 + i.
class CmdletDeliveryTest : public CmdsFixture {
 protected:
  CmdletDeliveryTest() {
    chassis->chipIs(fap(0), ChipType::model3, "Linecard3/0");
    chassis->chipIs(fap(1), ChipType::model10, "Linecard4/1");
    chassis->chipIs(fap(2), ChipType::model8, "Linecard4/2");
    pairs->statusIs(config, status);

    static U32 rings = 0;
    std::string const name = "CmdletDeliveryTest-" + std::to_string(++rings);
    U32 const ringBus = bufpin_alloc_func(name.c_str(), 4096, "CmdletDeliveryTest");
    auto const ringHost = reinterpret_cast<std::uintptr_t>(bufpin_map(name.c_str(), 1, 0, 0));
    ring = Mox::make<Cmdpipe::CmdpipeCmdRing>("tcam", 4096, ringHost, ringBus);
    sm = Cmdpipe::cmdRingSmFactory("tcam", pairs, nullptr, nullptr, ring, loop.clock(),
                                   loop.clock(), 4);

    dataBus = bufpin_alloc_func("CmdletDeliveryTest-data", dataBytes, "CmdletDeliveryTest");
    auto* const data = reinterpret_cast<U32*>(bufpin_map("CmdletDeliveryTest-data", 1, 0, 0));
    for (U32 word = 0; word < dataBytes / 4; ++word) data[word] = 0xD000 + word;
  }
  ~CmdletDeliveryTest() override {
    loop.run();
    Cmdpipe::schanBusIs(formerBus);
  }

  void queue(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) {
    config->doCmdBatchEnq(batch);
    config->enqVersionInc(1);
  }
  // The batch of the next completion that the ring reported, one for each batch, and the FAPs
  // that the batch reached; null when there is none.
  std::pair<Mox::Ptr<Cmdpipe::SchanCmds>, Cmdpipe::Fapmask> nextCompleted() {
    Mox::Ptr<Cmdpipe::CmdsStatus> const record = status->cmdsCompletedDeq();
    if (!record) return {};
    EXPECT_EQ(record->cmdBatchCount(), 1U);
    return {record->cmdBatchDeq(), record->fapmask()};
  }

  Mox::ActivityLoop& loop = Mox::activityLoop();
  Mox::Ptr<Chassis> chassis = Mox::make<Chassis>(platform);
  Mox::Ptr<Cmdpipe::SchanBus> formerBus = Cmdpipe::schanBusIs(chassis);
  Mox::Ptr<Cmdpipe::CmdRingConfig> config = Mox::make<Cmdpipe::CmdRingConfig>("config");
  Mox::Ptr<Cmdpipe::CmdRingStatus> status = Mox::make<Cmdpipe::CmdRingStatus>("status");
  Mox::Ptr<Cmdpipe::CmdRingConfigStatusPairs> pairs =
      Cmdpipe::cmdRingConfigStatusPairsFactory("pairs");
  Mox::Ptr<Cmdpipe::CmdpipeCmdRing> ring;
  Mox::Ptr<Cmdpipe::CmdRingSm> sm;
  U32 dataBus = 0;
};

TEST_F(CmdletDeliveryTest, EachChipGetsTheWordsOfItsTypeInTheOrderOfTheBatch) {
  granted(FapId::allFap(), db5, 0x3);
  record(fap(0)).bankOwnerBitmapIs(0x5);
  Mox::Ptr<TcamDbInfo const> const info = dbInfo(db5, {.profileIndex = 4});
  TcamGrant const grant({FapId::allFap(), db5}, 1, "acl", TcamAllocationResult::granted,
                        AradBankMap(0x3), {}, {}, OlmTcam::TcamKeyVersion(1));
  Cmdpipe::Fapmask const everyFap = faps({0, 1, 2, 5});
  Mox::Ptr<TcamReservationCmds> const batch = tcamReservationCmdsFactory(grant.tcamReqKey(), grant);
  batch->cmdEnq(tcamBankBlockOwnerWriteCmdFactory(faps({0}), platform, db5, fap(0), localStatus));
  batch->cmdEnq(tcamAccessProfileWriteCmdFactory(everyFap, platform, db5, FapId::allFap(),
                                                 localStatus, info));
  batch->cmdEnq(
      tcamPdProfileWriteCmdFactory(everyFap, platform, db5, FapId::allFap(), localStatus, info));
  batch->cmdEnq(tcamResetBlockWriteCmdFactory(faps({0, 1}), platform, 0x3));
  batch->cmdEnq(tcamResetBlockWriteCmdFactory(faps({0, 1}), platform, 0));
  batch->cmdEnq(tcamActionHitWriteCmdFactory(
      faps({0, 1}), platform, HitTableType::TableIhbTcamActionHitIndication, 0, 1, dataBus));
  queue(batch);
  EXPECT_THAT(chassis->takeCmdlets(), IsEmpty());

  loop.run();

  // The ring takes each command's chip types in the order of their lowest FAP.
  // clang-format off
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(
      Cmdlet{fap(0), {0x35A80004, 0x304, 0x5}},
      Cmdlet{fap(0), {0x25A80008, 0x019D0004, 0xF, 0}},
      Cmdlet{fap(1), {0x26300008, 0x1C100004, 0xF, 0}},
      Cmdlet{fap(2), {0x25F80008, 0x1C100004, 0xF, 0}},
      Cmdlet{fap(0), {0x25A80004, 0x019E0004, 0x3}},
      Cmdlet{fap(1), {0x26300004, 0x1C200004, 0x3}},
      Cmdlet{fap(2), {0x25F80004, 0x1C200004, 0x3}},
      Cmdlet{fap(0), {0x35A80004, 0x303, 0x3}},
      Cmdlet{fap(1), {0x36300004, 0x523, 0x3}},
      Cmdlet{fap(0), {0x35A80004, 0x303, 0}},
      Cmdlet{fap(1), {0x36300004, 0x523, 0}},
      Cmdlet{fap(0), {0x19A80000, 0x01AD0000, dataBus, 4, 0x100}},
      Cmdlet{fap(1), {0x1A300000, 0x1D300000, dataBus, 4, 0x200}}));
  // clang-format on
  EXPECT_EQ(nextCompleted(), std::pair(Mox::Ptr<Cmdpipe::SchanCmds>(batch), faps({0, 1, 2})));
  EXPECT_FALSE(nextCompleted().first);
  EXPECT_EQ(batch->refusals(), 0U);
  EXPECT_EQ(chassis->chip(fap(1))->entry(70, 0x1C100004), (Words{0xF, 0}));
  EXPECT_EQ(chassis->chip(fap(0))->entry(53, 0x01AD00FF), Words{0xD0FF});
  EXPECT_EQ(chassis->chip(fap(1))->entry(70, 0x1D3001FF), Words{0xD1FF});
  EXPECT_TRUE(chassis->chip(fap(1))->entry(70, 0x1D300200).empty());
}

// A refused command leaves those FAPs without its cmdlet, and the batch says so; the rest of the
// batch runs, and so do later batches. A FAP that is not there is passed over.
TEST_F(CmdletDeliveryTest, ACommandThatCannotBeEncodedSendsNothingAndTheBatchSaysSo) {
  record(fap(1)).unallocatedBanksIs(BankMap(0xFFF0));
  Mox::Ptr<TcamDownloadCmds> const download = tcamDownloadCmdsFactory();
  download->copNameIs("cop1", true);
  // Chip type 3 has no parity machine; and the run of entries ends past the table's last.
  download->cmdEnq(tcamParityMachineConfigurationWriteCmdFactory(faps({0, 1}), platform, db5,
                                                                 fap(1), localStatus));
  download->cmdEnq(tcamInitWriteCmdFactory(faps({0, 1}), platform,
                                           TcamInitWriteCmd::accessProfileTable, 40, dataBus, 9));
  download->cmdEnq(tcamQueryFailureCmdFactory(faps({0, 1, 2, 5}), platform));
  download->cmdEnq(tcamNopWriteCmdFactory(faps({2}), platform));
  Mox::Ptr<Cmdpipe::SchanCmds> const scan = Cmdpipe::schanCmdsFactory();
  scan->cmdEnq(tcamManager1CmdFactory(faps({2}), platform, 3));
  scan->cmdEnq(tcamManager0CmdFactory(faps({2}), platform));
  queue(download);
  queue(scan);

  SwallowedExceptions swallowed;
  loop.run();

  EXPECT_THAT(
      swallowed.take(),
      ElementsAre(AllOf(HasSubstr("FAPs {0}"), HasSubstr("`0'")),
                  AllOf(HasSubstr("FAPs {0}"), HasSubstr("`firstRow + count <= table.rows()'")),
                  AllOf(HasSubstr("FAPs {1}"), HasSubstr("`firstRow + count <= table.rows()'"))));
  // clang-format off
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(
      Cmdlet{fap(1), {0x36300008, 0x52A, 0xFF, 0xF}},
      Cmdlet{fap(0), {0x2DA80000, 0x30F}},
      Cmdlet{fap(1), {0x2E300000, 0x530}},
      Cmdlet{fap(2), {0x2DF80000, 0x530}},
      Cmdlet{fap(2), {0xEC000000, 0}},
      Cmdlet{fap(2), {0x35F80008, 0x521, 0xC0000000, 0}},
      Cmdlet{fap(2), {0x35F80004, 0x520, 1}}));
  // clang-format on
  EXPECT_EQ(nextCompleted(), std::pair(Mox::Ptr<Cmdpipe::SchanCmds>(download), faps({0, 1, 2})));
  EXPECT_EQ(nextCompleted(), std::pair(scan, faps({2})));
  EXPECT_EQ(download->refusals(), 3U);
  EXPECT_EQ(scan->refusals(), 0U);
  EXPECT_TRUE(download->copName("cop1"));
}

// What a command writes from the local status is what the status holds when the ring takes its
// batch up.
TEST_F(CmdletDeliveryTest, TheRingEncodesACommandWhenItTakesTheBatchUp) {
  sm->holdIs(true);
  granted(fap(0), db5, 0x1);
  Mox::Ptr<Cmdpipe::SchanCmds> const batch = Cmdpipe::schanCmdsFactory();
  batch->cmdEnq(tcamBankBlockOwnerWriteCmdFactory(faps({0}), platform, db5, fap(0), localStatus));
  batch->cmdEnq(tcamPdProfileWriteCmdFactory(faps({0}), platform, db5, fap(0), localStatus,
                                             dbInfo(db5, {.profileIndex = 4})));
  queue(batch);
  loop.run();
  EXPECT_THAT(chassis->takeCmdlets(), IsEmpty());

  record(fap(0)).bankOwnerBitmapIs(0xF);
  granted(fap(0), db5, 0x6);
  EXPECT_TRUE(sm->step());
  EXPECT_THAT(chassis->takeCmdlets(), ElementsAre(Cmdlet{fap(0), {0x35A80004, 0x304, 0xF}},
                                                  Cmdlet{fap(0), {0x25A80004, 0x019E0004, 0x6}}));
}

}  // namespace
}  // namespace CmdsTest
