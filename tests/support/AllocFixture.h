#pragma once

// The request and allocation machines on a small chassis: two slices of FAPs, their database
// information, the clients' request directories and the local status, built as the agent builds
// them. A test reads as a story:
//   put(fap0, db5, 2);
//   EXPECT_EQ(allocation(fap0, db5), 0x3);

#include <initializer_list>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "alloc/AradTcamSm.h"
#include "alloc/ResourceDir.h"
#include "alloc/TcamAllocationSm.h"
#include "alloc/TcamRequestInputDirSm.h"
#include "cmdpipe/CmdRingSm.h"
#include "cmds/TcamCmdRingTypes.h"
#include "sim/Chassis.h"
#include "support/Capture.h"
#include "support/Fapmasks.h"

namespace AllocTest {

using namespace Hardware::Pelo;
using namespace Hardware::Pelo::AradTcam;

constexpr Database db(U32 number) { return static_cast<Database>(number); }
constexpr FapId fap(U32 number) { return FapId(number); }
inline constexpr FapId allFaps = FapId::allFap();

// Database information as a test writes it; the database is filled in.
struct DbProperties {
  DbStorage storage = DbStorage::onChip;
  DbKeySize keySize = DbKeySize::smallest;
  U8 profileIndex = 0;
  U32 ownerBits = 0;
  U16 reservedBank = 0;
  Database primaryDb = Database::dbNone;
};

// A command as one line: what it writes, from which database, grant or banks, and to which FAPs.
//   owner db 5 fap 3 {3}                   the bank block owner register of FAP 3
//   access db 7 fap 2046 entry 6 2nd {0-3}  an access profile from the all-FAP grant, the second
//                                           half of a 320-bit key; pd likewise for the PD profile
//   reset 0x5 {0-1}                        the reset block register
//   hit 0 bank 2 x1 {0}                    clearing action-hit rows, by table type, first bank and
//                                           number of banks
//   init 10 entry 6 x42 {0}                clearing profile entries, by table type
//   nop {5}
std::string describe(Cmdpipe::SchanCmd const& cmd);
std::vector<std::string> commandsOf(Cmdpipe::SchanCmds const& batch);

using Cmdlet = Sim::Chassis::Cmdlet;

// The real ring machine on a ring configuration, and a simulated chip at each FAP that the platform
// names, of its chip type. The batches run when the activity loop runs.
class SimulatedChips {
 public:
  SimulatedChips(Mox::Ptr<Status> const& platform,
                 Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig);
  SimulatedChips(SimulatedChips const&) = delete;
  ~SimulatedChips();

  // Runs the queued batches; the cmdlets since the last call, FAP by FAP in the order they came.
  std::vector<Cmdlet> run();
  // The batch of the next completion, and the FAPs it reached; null when there is none.
  std::pair<Mox::Ptr<Cmdpipe::SchanCmds>, Cmdpipe::Fapmask> nextCompleted();
  Sim::Chip& chip(FapId fapId) const { return *chassis_->chip(fapId); }

 private:
  Mox::Ptr<Sim::Chassis> chassis_;
  Mox::Ptr<Cmdpipe::SchanBus> formerBus_;
  Mox::Ptr<Cmdpipe::CmdRingStatus> status_ = Mox::make<Cmdpipe::CmdRingStatus>("status");
  Mox::Ptr<Cmdpipe::CmdRingSm> ringSm_;
};

class AllocFixture : public testing::Test {
 protected:
  AllocFixture();
  ~AllocFixture() override;

  // The chassis, before start(). Slices are "slice1" with FAPs 0 and 1, "slice2" with FAPs 2 and
  // 3, all of type 4, and ready. A FAP of type 3 has a chip of model 3, others of model 5.
  void slice(std::string const& name, std::initializer_list<U32> faps, FapType type);
  void fapTypeIs(FapId fapId, FapType type);
  void commonDbInfo(Database database, DbProperties const& properties);
  void sliceDbInfo(std::string const& name, Database database, DbProperties const& properties);
  void published(FapId fapId, Database database, U32 requestId, U16 allocation,
                 std::string const& owner = "acl", U32 keyVersion = 0);

  // Builds the machines in the agent's order: database information, the on-chip machine, the
  // allocation machine and the intake.
  void start();

  // A request for `numBanks` on-chip banks under a new request identifier.
  void put(FapId fapId, Database database, U32 numBanks, U16 inUse = 0,
           std::string const& client = "acl");
  void withdraw(FapId fapId, Database database, std::string const& client = "acl");
  // A grant recorded as a decision would record it, with the banks that programming it resets.
  void recorded(FapId fapId, Database database, U16 allocation, U16 resetBanks = 0);
  // What the TCAM manager does once the ring has taken a grant.
  void publish(FapId fapId, Database database);

  // The one batch that programming the key queues, and the lines of its commands.
  Mox::Ptr<TcamReservationCmds> programmed(FapId fapId, Database database);
  std::vector<std::string> programming(FapId fapId, Database database);
  TcamRequestDir& client(std::string const& name);
  void removeClient(std::string const& name);

  LocalTcamGrant grant(FapId fapId, Database database) const;
  U32 allocation(FapId fapId, Database database) const;
  U32 freeBanks(FapId fapId) const;
  U32 ownerBitmap(FapId fapId) const;
  FapAradTcamStatus& fapRecord(FapId fapId) const;

  Mox::Ptr<Status> platform = Mox::make<Status>("pelo");
  Mox::Ptr<TcamDbStatusDir> common = Mox::make<TcamDbStatusDir>("status");
  Mox::Ptr<Mox::Dir> pmfInfo = Mox::make<Mox::Dir>("pmfInfo");
  Mox::Ptr<GrantStatus> grantStatus = Mox::make<GrantStatus>("grantStatus");
  Mox::Ptr<Mox::Dir> requests = Mox::make<Mox::Dir>("request");
  Mox::Ptr<LocalConfig> localConfig = localConfigFactory("localConfig");
  Mox::Ptr<LocalStatus> localStatus =
      localStatusFactory("localStatus", common, grantStatus, platform, pmfInfo);
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig = Mox::make<Cmdpipe::CmdRingConfig>("tcam");
  // The TCAM manager's zero-filled data buffer, which the on-chip machine is given at start().
  U32 dataBus;
  Mox::Ptr<ResourceDir> resourceDir = resourceDirFactory();
  Mox::Ptr<AradTcamSm> aradTcam;
  Mox::Ptr<TcamAllocationSm> allocationSm;
  Mox::Ptr<TcamRequestInputDirSm> intake;

 private:
  U32 nextRequestId_ = 1;
};

}  // namespace AllocTest
