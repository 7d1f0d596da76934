#pragma once

// The KBP commands on a small chassis: two slices of FAPs with their database information, the
// local status with its grants, the KBP TCAM status with the UDA banks, and the simulated chip of
// FAP 0, which carries out what a command encodes. A test reads as what the KBP is given:
//   dbInfo("slice1", acl, DbKeySize::udaPair, 1, {5});
//   grant(allFaps, acl, 0x9);
//   EXPECT_EQ(written(*ltr(ltrBlockSelectXWriteCmdFactory, allFaps, table5, U8{0}), 0x8500),
//             (KbpValue{0, 0xFF0000FF}));

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "cmdpipe/SchanCmd.h"
#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/LtrInfo.h"
#include "sim/Chip.h"
#include "support/Capture.h"
#include "support/Fapmasks.h"
#include "types/KbpStatus.h"
#include "types/LocalStatus.h"

namespace KbpTest {

using namespace Hardware::Kbp;
using namespace Hardware::Pelo;
using namespace Hardware::Pelo::AradTcam;
using Hardware::ChipType;
using KbpValue = Sim::Chip::KbpValue;
using Words = Sim::Chip::Words;

constexpr Database db(U32 number) { return static_cast<Database>(number); }
constexpr FapId fap(U32 number) { return FapId(number); }
inline constexpr FapId allFaps = FapId::allFap();

// What a fresh cmdlet buffer holds before a command fills it.
inline constexpr U32 unwritten = 0xEEEEEEEE;

class KbpCmdFixture : public testing::Test {
 public:
  // "slice1" holds FAPs 0 and 1, "slice2" FAPs 2 and 3, all of chip type 5.
  KbpCmdFixture();
  ~KbpCmdFixture() override;

  // The information on a database in a slice, or in the common information for slice "".
  void dbInfo(std::string const& slice, Database database, DbKeySize keySize, U8 kpu = 0,
              std::vector<U8> programs = {}, DbStorage storage = DbStorage::kbp);
  void grant(FapId fapId, Database database, U32 kbpTcamBanks);
  void uda(U8 tcamBank, Database database, U16 udaBank);
  // A logical table with these databases by KPU.
  static Mox::Ptr<LtrInfo> table(U8 ltr, std::initializer_list<std::pair<U8, U32>> databases);

  // A logical-table write for FAP 0, from the grants of `fapId`.
  template <class Factory, class... Extra>
  auto ltr(Factory factory, FapId fapId, Mox::Ptr<LtrInfo> const& ltrInfo, Extra... extra) {
    return factory(faps({0}), platform, fapId, localStatus, ltrInfo, extra...);
  }

  // The cmdlet that the command fills for a chip of `chipType`, in a buffer one word longer, to
  // show that it writes no further.
  static Words encode(Cmdpipe::SchanCmd const& cmd, ChipType chipType = ChipType::model5);
  // The value at `address` of the KBP of FAP 0 after it has carried out the command's cmdlet.
  std::optional<KbpValue> written(Cmdpipe::SchanCmd const& cmd, U32 address);

  Mox::Ptr<Status> platform = Mox::make<Status>("pelo");
  Mox::Ptr<TcamDbStatusDir> common = Mox::make<TcamDbStatusDir>("status");
  Mox::Ptr<Mox::Dir> pmfInfo = Mox::make<Mox::Dir>("pmfInfo");
  Mox::Ptr<GrantStatus> grantStatus = Mox::make<GrantStatus>("grantStatus");
  Mox::Ptr<LocalStatus> localStatus =
      localStatusFactory("localStatus", common, grantStatus, platform, pmfInfo);
  Mox::Ptr<TcamStatus> tcamStatus = tcamStatusFactory();
  Sim::Chip chip{ChipType::model5};
};

// Database 5, with 160-bit keys on KPU 1 of program 5, holds banks 0, 3 and 21 on all FAPs, and
// UDA bank 40 behind bank 3. Logical table 5 searches database 35 on KPU 0 and database 5 on KPU 1.
class FrameFixture : public KbpCmdFixture {
 public:
  FrameFixture();

  // The configuration of block 5 of bank 3, block 29, for FAP 0.
  Mox::Ptr<BlockNConfigurationWriteCmd> block29();

  Mox::Ptr<LtrInfo> table5 = table(5, {{0, 35}, {1, 5}});
};

}  // namespace KbpTest
