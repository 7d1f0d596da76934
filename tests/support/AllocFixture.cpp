/*
 * Sets up the allocation machines without the agent around them, and optionally chips to carry out
 * what they queue. A test first fills the platform, database and grant state, then calls
 * `start()`, which builds the machines over that state. Requests go in through client directories,
 * and results are read from the local status or from the command queue. `SimulatedChips` attaches
 * a ring and a chassis to the same command queue, while `programmed` takes a batch straight off
 * it. Commands are turned into short text lines so that tests can compare whole batches.
 */
#include "support/AllocFixture.h"

#include <cstdint>

#include "bufpin/Bufpin.h"
#include "mox/ActivityLoop.h"
#include "mox/Concat.h"

namespace AllocTest {
namespace {

constexpr U32 dataBytes = 16384;
constexpr U32 ringBytes = 4096;

// The databases whose information is the same on every slice.
constexpr std::array invariantDbs{23, 24, 28, 27, 26, 9, 29};

TcamDbInfo::Properties propertiesOf(Database database, DbProperties const& properties) {
  return {.db = database,
          .storage = properties.storage,
          .keySize = properties.keySize,
          .profileIndex = DbProfileIndex(properties.profileIndex),
          .ownerBits = static_cast<OwnerBits>(properties.ownerBits),
          .reservedBank = AradBankMap(properties.reservedBank),
          .primaryDb = properties.primaryDb};
}

// A chip of the first group for a FAP of type 3.
Hardware::ChipType chipTypeOf(FapType type) {
  return type == FapType::banks14 ? Hardware::ChipType::model3 : Hardware::ChipType::model5;
}

std::string profileLine(char const* name, TcamProfileWriteCmd const& cmd) {
  // The suffix appears just for the second entry of a 320-bit key; other lines end after the FAP,
  // as in "access db 5 fap 2".
  std::string const entry =
      cmd.nextProfileFor320bitKey() ? Mox::concat(" entry ", cmd.profileIndex(), " 2nd") : "";
  return Mox::concat(name, " db ", cmd.db(), " fap ", cmd.fapId(), entry);
}

// The first cast that succeeds decides the text. A kind of command not listed gives "?", so it
// still shows up in a batch's lines instead of dropping out of the comparison.
std::string what(Cmdpipe::SchanCmd const& cmd) {
  if (auto const* owner = dynamic_cast<TcamBankBlockOwnerWriteCmd const*>(&cmd)) {
    return Mox::concat("owner db ", owner->db(), " fap ", owner->fapId());
  }
  if (auto const* access = dynamic_cast<TcamAccessProfileWriteCmd const*>(&cmd)) {
    return profileLine("access", *access);
  }
  if (auto const* pd = dynamic_cast<TcamPdProfileWriteCmd const*>(&cmd)) {
    return profileLine("pd", *pd);
  }
  if (auto const* reset = dynamic_cast<TcamResetBlockWriteCmd const*>(&cmd)) {
    return Mox::concat("reset 0x", Mox::hex(reset->bitmap()));
  }
  if (auto const* hit = dynamic_cast<TcamActionHitWriteCmd const*>(&cmd)) {
    return Mox::concat("hit ", Mox::numberOf(hit->tableType()), " bank ", hit->bank(), " x",
                       hit->numBanks());
  }
  if (auto const* init = dynamic_cast<TcamInitWriteCmd const*>(&cmd)) {
    return Mox::concat("init ", init->tableType(), " entry ", init->index(), " x", init->count());
  }
  if (dynamic_cast<TcamNopWriteCmd const*>(&cmd)) return "nop";
  return "?";
}

}  // namespace

std::string describe(Cmdpipe::SchanCmd const& cmd) {
  return Mox::concat(what(cmd), " ", cmd.fapmask());
}

std::vector<std::string> commandsOf(Cmdpipe::SchanCmds const& batch) {
  std::vector<std::string> lines;
  // The lines follow the batch's own order, so comparing them also checks the order of the
  // commands.
  for (auto const& [sequence, cmd] : batch.cmd()) lines.push_back(describe(*cmd));
  return lines;
}

// Takes over the global command bus and keeps the former one for the destructor. The platform must
// be filled before this runs: a FAP added later gets no chip here.
SimulatedChips::SimulatedChips(Mox::Ptr<Status> const& platform,
                               Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig)
    : chassis_(Mox::make<Sim::Chassis>(platform)), formerBus_(Cmdpipe::schanBusIs(chassis_)) {
  for (FapId const fap : AllFapIdIter()) {
    if (platform->fapPresent(fap))
      chassis_->chipIs(fap, platform->chipType(fap), platform->fapName(fap));
  }
  auto const pairs = Cmdpipe::cmdRingConfigStatusPairsFactory("tcam");
  // This pairs the queue that the allocation machines write to with the status that
  // `nextCompleted` reads from.
  pairs->statusIs(cmdRingConfig, status_);
  // A ring's buffer lives on after it, as it was: each ring has one of its own.
  static U32 rings = 0;
  std::string const name = "AllocFixture-ring-" + std::to_string(++rings);
  U32 const ringBus = bufpin_alloc_func(name.c_str(), ringBytes, "AllocFixture");
  auto const ringHost = reinterpret_cast<std::uintptr_t>(bufpin_map(name.c_str(), 1, 0, 0));
  // The ring is told both addresses of the same memory, the host's and the bus's.
  auto const ring = Mox::make<Cmdpipe::CmdpipeCmdRing>("tcam", ringBytes, ringHost, ringBus);
  Mox::ActivityLoop const& loop = Mox::activityLoop();
  // Both clocks are the activity loop's, so the ring machine keeps the same time as the rest of
  // the test.
  ringSm_ = Cmdpipe::cmdRingSmFactory("tcam", pairs, nullptr, nullptr, ring, loop.clock(),
                                      loop.clock(), 4);
}

SimulatedChips::~SimulatedChips() {
  // Work still queued has to finish while the chassis is the bus; only then does the former bus
  // come back.
  Mox::activityLoop().run();
  Cmdpipe::schanBusIs(formerBus_);
}

std::vector<Cmdlet> SimulatedChips::run() {
  Mox::activityLoop().run();
  // Taking empties the chassis' record, so a call returns what was sent since the one before.
  return chassis_->takeCmdlets();
}

std::pair<Mox::Ptr<Cmdpipe::SchanCmds>, Cmdpipe::Fapmask> SimulatedChips::nextCompleted() {
  // With nothing completed the pair holds a null batch and an empty-constructed mask, so callers
  // must test the batch before using it.
  Mox::Ptr<Cmdpipe::CmdsStatus> const record = status_->cmdsCompletedDeq();
  if (!record) return {};
  EXPECT_EQ(record->cmdBatchCount(), 1U);
  return {record->cmdBatchDeq(), record->fapmask()};
}

// Starts out with two slices of two 16-bank FAPs: 0 and 1 on "slice1", 2 and 3 on "slice2". Tests
// that need another layout change it before `start()`.
AllocFixture::AllocFixture()
    : dataBus(bufpin_alloc_func("PeloTcam-data", dataBytes, "AllocFixture")) {
  localStatus->resourceIs(aradTcamStatusFactory());
  slice("slice1", {0, 1}, FapType::banks16);
  slice("slice2", {2, 3}, FapType::banks16);
}

AllocFixture::~AllocFixture() = default;

void AllocFixture::slice(std::string const& name, std::initializer_list<U32> faps, FapType type) {
  Cmdpipe::Fapmask mask;
  for (U32 const number : faps) {
    // A FAP's name joins slice and number, as in "slice1/0".
    platform->fapIs(fap(number), name + "/" + std::to_string(number), type, chipTypeOf(type));
    mask.fapIdIs(fap(number), true);
  }
  platform->fapmaskForSliceIs(name, mask);
  // `sliceDbInfo` dereferences the status found in this directory, so a slice must be set up here
  // before its database information is given.
  pmfInfo->entityIs<Mox::Dir>(name)->entityIs<TcamDbStatusDir>(TcamDbStatusDir::entryName);
  platform->slotInfoIs(name, {SlotState::ready});
}

void AllocFixture::fapTypeIs(FapId fapId, FapType type) {
  // The chip type changes along with the FAP type, so the two stay a matching pair; the name is
  // kept.
  platform->fapIs(fapId, platform->fapName(fapId), type, chipTypeOf(type));
}

void AllocFixture::commonDbInfo(Database database, DbProperties const& properties) {
  common->dbInfoIs(propertiesOf(database, properties));
}

void AllocFixture::sliceDbInfo(std::string const& name, Database database,
                               DbProperties const& properties) {
  sliceDbStatus(*pmfInfo, name)->dbInfoIs(propertiesOf(database, properties));
}

// Writes a granted allocation straight into the published status, with no request and no machine
// involved, as a starting point for a test.
void AllocFixture::published(FapId fapId, Database database, U32 requestId, U16 allocation,
                             std::string const& owner, U32 keyVersion) {
  grantStatus->grantIs(TcamGrant({fapId, database}, requestId, owner, TcamAllocationResult::granted,
                                 AradBankMap(allocation), {}, {},
                                 OlmTcam::TcamKeyVersion(keyVersion)));
}

void AllocFixture::start() {
  // The invariant databases are marked before the slices' information is copied in, so the marks
  // are in place when that happens.
  for (int const invariant : invariantDbs) localStatus->invariantDbIs(db(invariant), true);
  for (auto const& [name, entry] : pmfInfo->entityPtr()) {
    // Entries without a database status are passed over.
    if (auto const status = sliceDbStatus(*pmfInfo, name)) localStatus->populateLocalDbInfo(status);
  }
  // The order follows the dependencies: the TCAM machine gets its DMA address and goes into the
  // resource directory before the allocation machine is built on that directory. Request intake
  // comes last.
  aradTcam = aradTcamSmFactory(localConfig, localStatus, pmfInfo, platform, cmdRingConfig);
  aradTcam->dataDmaAddrIs(dataBus);
  resourceDir->smIs(aradTcam);
  allocationSm = tcamAllocationSmFactory(localConfig, localStatus, resourceDir);
  intake = tcamRequestInputDirSmFactory(requests, localConfig, localStatus);
}

TcamRequestDir& AllocFixture::client(std::string const& name) {
  return *requests->entityIs<TcamRequestDir>(name);
}

void AllocFixture::removeClient(std::string const& name) { requests->entityPtrDel(name); }

void AllocFixture::put(FapId fapId, Database database, U32 numBanks, U16 inUse,
                       std::string const& clientName) {
  // Each call takes a fresh identifier, so putting the same FAP and database again counts as a new
  // request.
  client(clientName)
      .requestIs(TcamRequest({fapId, database}, nextRequestId_++, AradBankMap(inUse), numBanks, {},
                             0, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
}

void AllocFixture::withdraw(FapId fapId, Database database, std::string const& clientName) {
  client(clientName).requestDel({fapId, database});
}

// Puts a grant into the local status as if it had been allocated already. `resetBanks` is a bank
// map of its own, beside the allocation.
void AllocFixture::recorded(FapId fapId, Database database, U16 allocation, U16 resetBanks) {
  localStatus->grantIs(LocalTcamGrant({fapId, database}, nextRequestId_++, "acl",
                                      TcamAllocationResult::granted, AradBankMap(allocation), {},
                                      {}, OlmTcam::TcamKeyVersion(0), AradBankMap(resetBanks)));
}

void AllocFixture::publish(FapId fapId, Database database) {
  // The cast copies just the base part, so what a local grant adds, such as its reset banks, is
  // not published.
  grantStatus->grantIs(static_cast<TcamGrant const&>(grant(fapId, database)));
}

Mox::Ptr<TcamReservationCmds> AllocFixture::programmed(FapId fapId, Database database) {
  // The queue must be empty on entry, because exactly one batch is expected after the call. The
  // version check shows that it was queued in one go, and dequeuing it leaves the queue empty for
  // the next call.
  U64 const version = cmdRingConfig->enqVersion();
  aradTcam->doEnqueueProfileUpdate({fapId, database});
  EXPECT_EQ(cmdRingConfig->enqVersion(), version + 1);
  EXPECT_EQ(cmdRingConfig->cmdBatchCount(), 1U);
  auto const batch = Mox::dynamicCast<TcamReservationCmds>(cmdRingConfig->cmdBatchDeq());
  EXPECT_TRUE(batch);
  return batch;
}

std::vector<std::string> AllocFixture::programming(FapId fapId, Database database) {
  Mox::Ptr<TcamReservationCmds> const batch = programmed(fapId, database);
  // A batch of another type has already failed the expectation above; the empty list avoids
  // dereferencing null.
  return batch ? commandsOf(*batch) : std::vector<std::string>();
}

LocalTcamGrant AllocFixture::grant(FapId fapId, Database database) const {
  return localStatus->grant({fapId, database});
}

U32 AllocFixture::allocation(FapId fapId, Database database) const {
  return grant(fapId, database).allocation().value();
}

U32 AllocFixture::freeBanks(FapId fapId) const {
  return localStatus->resource(ResourceType::aradTcam)->unallocatedBanksOnFap(fapId).value();
}

FapAradTcamStatus& AllocFixture::fapRecord(FapId fapId) const {
  // The FAP must have a record of this type, as the result is dereferenced unchecked. The returned
  // reference outlives the local pointer and is good only while the resource keeps the record.
  auto const record = Mox::dynamicCast<FapAradTcamStatus>(
      localStatus->resource(ResourceType::aradTcam)->fapResourceStatus(fapId));
  return *record;
}

U32 AllocFixture::ownerBitmap(FapId fapId) const { return fapRecord(fapId).bankOwnerBitmap(); }

}  // namespace AllocTest
