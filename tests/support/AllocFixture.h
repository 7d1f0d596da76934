#pragma once

// The request and allocation machines on a small chassis: two slices of FAPs, their database
// information, the clients' request directories and the local status, built as the agent builds
// them. A test reads as a story:
//   put(fap0, db5, 2);
//   EXPECT_EQ(allocation(fap0, db5), 0x3);

#include <initializer_list>
#include <string>

#include <gmock/gmock.h>

#include "alloc/AradTcamSm.h"
#include "alloc/ResourceDir.h"
#include "alloc/TcamAllocationSm.h"
#include "alloc/TcamRequestInputDirSm.h"
#include "support/Capture.h"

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

class AllocFixture : public testing::Test {
 protected:
  AllocFixture();
  ~AllocFixture() override;

  // The chassis, before start(). Slices are "slice1" with FAPs 0 and 1, "slice2" with FAPs 2 and
  // 3, all of type 4, and ready.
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
  Mox::Ptr<ResourceDir> resourceDir = resourceDirFactory();
  Mox::Ptr<AradTcamSm> aradTcam;
  Mox::Ptr<TcamAllocationSm> allocationSm;
  Mox::Ptr<TcamRequestInputDirSm> intake;

 private:
  U32 nextRequestId_ = 1;
};

}  // namespace AllocTest
