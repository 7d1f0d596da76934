#include "support/SimulationWorld.h"

#include <algorithm>
#include <array>
#include <deque>
#include <sstream>

#include "cmdpipe/SchanBus.h"
#include "cmdpipe/SchanCmdBase.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamReservationCmds.h"
#include "types/KbpStatus.h"

namespace AgentTest {

using Hardware::ChipType;
using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::TcamBankMap;

namespace {

// Where the chips keep what the agent programs, as their data sheets lay it out.
struct ChipLayout {
  ChipType chipType;
  U32 resetBlock;
  U32 bankOwner;
  U32 accessProfile;  // plus the profile index
  U32 pdProfile;      // plus the profile index
  unsigned banks;
};

constexpr ChipLayout chipLayouts[] = {
    {ChipType::model3, 0x303, 0x304, 0x19d0000, 0x19e0000, 14},
    {ChipType::model5, 0x523, 0x524, 0x1c100000, 0x1c200000, 16},
};

ChipLayout const& layoutOf(ChipType chipType) {
  for (ChipLayout const& layout : chipLayouts) {
    if (layout.chipType == chipType) return layout;
  }
  throw std::logic_error("the cast has a chip without a layout");
}

constexpr U32 ownerFieldBits = 2;
constexpr U32 lsnUdaBanks = 32;
constexpr Database systemDbs[] = {Database::dbSystem, Database::dbSystem6};

BankMap allocationOf(TcamGrant const& grant, Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return BankMap(grant.kbpTcamAllocation().value());
    case Kind::kbpLsn: return BankMap(grant.kbpLsnAllocation().value());
    default: return BankMap(grant.allocation().value());
  }
}

U32 numberOf(FapId fapId) { return fapId.isAllFap() ? allFapsNumber : fapId.value(); }

bool covers(TcamReqKey const& key, FapId fapId) {
  return key.fapId().isAllFap() || key.fapId() == fapId;
}

std::string hex(U32 value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

std::string listOf(std::vector<U32> const& numbers) {
  std::string text;
  for (U32 const number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
  return text;
}

DbCase const& caseOf(Database database) {
  for (DbCase const& dbCase : SimulationWorld::dbCases()) {
    if (dbCase.db() == database) return dbCase;
  }
  throw std::logic_error("a database outside the cast");
}

// The UDA banks that serve one KBP TCAM bank: two neighbours for key size 1, one for key size 3.
std::vector<U32> udaBanksOf(KbpTcamUdaInfo const& info) {
  U32 const first = info.uda().value();
  if (caseOf(info.db()).info.keySize == DbKeySize::udaPair) return {first, first + 1};
  return {first};
}

bool failedWithoutBanks(TcamGrant const& grant) {
  return grant.requestId() != 0 && grant.failed() && grant.allocation().empty();
}

bool systemDb(Database database) {
  return std::ranges::find(systemDbs, database) != std::end(systemDbs);
}

// The system databases take their reserved banks whoever holds them, so two of them share one.
bool mayShare(Database held, Database taker, unsigned bank) {
  return systemDb(held) && systemDb(taker) && caseOf(held).info.reservedBank.has(bank) &&
         caseOf(taker).info.reservedBank.has(bank);
}

// What the access profile of a database holds for its banks: two action bits per bank, for the
// first bank of each pair of a 320-bit key, and the second entry of such a key one bank up.
U32 actionBitsOf(AradBankMap banks, bool pairs, bool secondEntry) {
  U32 bits = 0;
  for (unsigned const bank : banks) {
    if (!pairs || bank % 2 == 0) bits |= 3U << (ownerFieldBits * bank);
  }
  return secondEntry ? bits << 2 : bits;
}

// The PD profile names the banks, the first of each pair among banks 0 to 11 for a 320-bit key.
U32 pdBitsOf(AradBankMap banks, bool pairs, bool secondEntry) {
  constexpr U32 secondsOfFirstFitPairs = 0xAAA;
  U32 bits = banks.value();
  if (!pairs) return bits;
  bits &= ~secondsOfFirstFitPairs;
  return secondEntry ? bits << 1 : bits;
}

// Where the KBP keeps what the agent programs, by device address, as its register sheet lays it
// out: the block registers lie 32 apart, those of logical table n 0x100 * n above table 0's, and
// the key constructions of KPU k 2 * k above KPU 0's.
constexpr U32 kbpLowPowerMode = 0x10;
constexpr U32 kbpUdaConfiguration = 0x11;
constexpr U32 kbpBlockConfiguration = 0x1000;
constexpr U32 kbpBlockSpacing = 32;
constexpr U32 kbpBlocksPerBank = 8;
constexpr U32 ltrBlockSelect = 0x8000;          // 4 registers, a byte for each of 8 banks
constexpr U32 ltrSuperblockKpuSelect = 0x8004;  // 2 bits of KPU for each bank
constexpr U32 ltrParallelSearch = 0x8008;       // 8 registers, 16 bits for each of 4 banks
constexpr U32 ltrKeyConstruction0 = 0x8020;
constexpr U32 ltrSpacing = 0x100;
constexpr U32 kpuSpacing = 2;
constexpr U32 kbpTcamBanks = 28;
constexpr U32 allUdaBlocks = 0xFFFF;
constexpr U32 kpus = 4;
constexpr U32 kpuBits = 2;
constexpr U64 everyBlockOfABank = 0xFF;
constexpr U64 kpuEightTimes = 0x5555;  // a bank's parallel search select repeats its KPU
// KPU 0 builds the first 6 bytes of the search key, whatever its database.
constexpr U32 kpu0KeyBytes = 6;
constexpr U64 kpu0KeyConstruction = 5U << 7;

// How the KBP holds a key of one size: its bytes in the search key and their segments, the width
// code of its blocks and log2 of the UDA memory of a block.
struct KbpKey {
  U32 bytes;
  std::vector<U32> segments;
  U32 blockWidth;
  U32 blockShift;
};

KbpKey const& kbpKeyOf(DbKeySize keySize) {
  static KbpKey const pair{20, {16, 4}, 1, 12};
  static KbpKey const wide{40, {16, 16, 8}, 2, 11};
  return keySize == DbKeySize::bits320 ? wide : pair;
}

// Key construction 0: each segment's start byte in 7 bits and its length less one in 4.
U64 keyConstructionOf(U32 start, std::vector<U32> const& segments) {
  U64 value = 0;
  unsigned bit = 0;
  for (U32 const length : segments) {
    value |= U64{start} << bit | U64{length - 1} << (bit + 7);
    start += length;
    bit += 11;
  }
  return value;
}

// A block enabled, of the key's width, its results where its bank's UDA bank holds them.
U64 blockConfigurationOf(KbpKey const& key, U32 uda, U32 block) {
  constexpr U32 udaBankShift = 14;
  constexpr U32 baseShift = 9;
  U32 const base = ((uda << udaBankShift) + (block << key.blockShift)) >> baseShift;
  return 1 | key.blockWidth << 1 | U64{base} << 8;
}

}  // namespace

// The S-channel as the chips see it: it tells the world of every bank reset and of every
// download's final read, and remembers through which block each address was written.
class ChipWatch : public Cmdpipe::SchanBus {
 public:
  ChipWatch(SimulationWorld& world, Mox::Ptr<Cmdpipe::SchanBus> chips)
      : world_(world), chips_(std::move(chips)) {}

  U32 blockOf(U32 address) const {
    auto const found = blocks_.find(address);
    return found == blocks_.end() ? 0 : found->second;
  }

  void cmdletIs(FapId fapId, std::span<U32 const> cmdlet, std::span<U32> answer) override {
    Sim::Chip const* const chip = world_.theSwitch().chassis()->chip(fapId);
    bool const owners =
        chip && cmdlet.size() > 1 &&
        Cmdpipe::SchanHeader::of(cmdlet[0]).opcode == Cmdpipe::SchanOpcode::registerWrite &&
        cmdlet[1] == layoutOf(chip->chipType()).bankOwner;
    world_.cmdletSeen(fapId, owners);
    note(fapId, cmdlet);
    chips_->cmdletIs(fapId, cmdlet, answer);
  }

 private:
  void note(FapId fapId, std::span<U32 const> cmdlet) {
    using Cmdpipe::SchanOpcode;
    Sim::Chip const* const chip = world_.theSwitch().chassis()->chip(fapId);
    if (!chip || cmdlet.size() < 2) return;
    Cmdpipe::SchanHeader const header = Cmdpipe::SchanHeader::of(cmdlet[0]);
    switch (header.opcode) {
      case SchanOpcode::registerWrite:
      case SchanOpcode::tableWrite:
        blocks_[cmdlet[1]] = header.destinationBlock;
        if (cmdlet[1] == layoutOf(chip->chipType()).resetBlock && cmdlet.size() > 2) {
          world_.resetSeen(fapId, AradBankMap(static_cast<U16>(cmdlet[2])));
        }
        return;
      case SchanOpcode::dmaTableWrite:
        if (isAccessProfile(chip->chipType(), cmdlet[1])) world_.downloaded_.insert(fapId.value());
        for (U32 entry = 0; cmdlet.size() > 4 && entry < cmdlet[4]; ++entry) {
          blocks_[cmdlet[1] + entry] = header.destinationBlock;
        }
        return;
      default: return;
    }
  }

  // Only a download clears the profile entries that no database uses, and only on the FAPs of the
  // slices that were there when it was queued.
  static bool isAccessProfile(ChipType chipType, U32 address) {
    U32 const base = layoutOf(chipType).accessProfile;
    return address >= base && address < base + DbProfileIndex::limit;
  }

  SimulationWorld& world_;  // which owns the watch
  Mox::Ptr<Cmdpipe::SchanBus> chips_;
  std::map<U32, U32> blocks_;
};

// The running agent's ring configuration as the ring sees it: the batches queued and not yet
// taken up, the reservation batches that were taken, and the downloads that were taken, each with
// the record of every coprocessor that it names as it was when the download was queued: a download
// that was scheduled before the coprocessor went away is for the record it had then.
class RingWatch : public Cmdpipe::CmdRingConfig::NotifieeConst {
 public:
  explicit RingWatch(SimulationWorld& world) : world_(world) {}

  void onCmdBatchEnq(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) override {
    Queued queued{batch, {}};
    if (auto const download = Mox::dynamicCast<TcamDownloadCmds>(batch)) {
      for (auto const& [name, carried] : download->copName()) {
        queued.names.emplace_back(name, world_.lastAttached_[name]);
      }
    }
    queued_.push_back(std::move(queued));
  }

  // The ring takes up the batch at the head, and runs it at once.
  void onCmdBatch() override {
    auto const* const config = dynamic_cast<Cmdpipe::CmdRingConfig const*>(notifier());
    while (config && queued_.size() > config->cmdBatchCount()) {
      Queued const head = queued_.front();
      queued_.pop_front();
      if (auto const reservation = Mox::dynamicCast<TcamReservationCmds>(head.batch)) {
        taken_[reservation->tcamReqKey()].push_back(reservation);
      }
      for (auto const& [name, record] : head.names) world_.downloadTaken(name, record);
    }
  }

  // Batches of an agent that stopped never run.
  void configIs(Mox::Ptr<Cmdpipe::CmdRingConfig> const& config) {
    queued_.clear();
    taken_.clear();
    notifierIs(config);
    if (config) isRegisteredNotifieeIs(true);
  }

  // Whether a batch of the grant's key that carries the grant waits.
  bool queuedFor(TcamGrant const& grant) const {
    return std::ranges::any_of(queued_, [&](Queued const& queued) {
      auto const reservation = Mox::dynamicCast<TcamReservationCmds const>(queued.batch);
      return reservation && reservation->tcamReqKey() == grant.tcamReqKey() &&
             reservation->grant().tcamReqKey() == grant.tcamReqKey() &&
             reservation->grant().requestId() == grant.requestId();
    });
  }

  // The most commands that the ring refused of a batch taken up with the grant.
  U32 refusalsOf(TcamGrant const& grant) const {
    auto const found = taken_.find(grant.tcamReqKey());
    if (found == taken_.end()) return 0;
    U32 refusals = 0;
    for (auto const& batch : found->second) {
      if (batch->grant().tcamReqKey() == grant.tcamReqKey() &&
          batch->grant().requestId() == grant.requestId()) {
        refusals = std::max(refusals, batch->refusals());
      }
    }
    return refusals;
  }

 private:
  struct Queued {
    Mox::Ptr<Cmdpipe::SchanCmds> batch;
    std::vector<std::pair<std::string, Cmdpipe::Coprocessor>> names;
  };

  SimulationWorld& world_;  // which owns the watch
  std::deque<Queued> queued_;
  std::map<TcamReqKey, std::vector<Mox::Ptr<TcamReservationCmds>>> taken_;
};

// What the clients and the parity scanner read: each change of a published grant or coprocessor.
class PublicationWatch : public Mox::PtrInterface {
 public:
  explicit PublicationWatch(SimulationWorld& world)
      : grants_(Mox::make<Grants>(world)), coprocessors_(Mox::make<Coprocessors>(world)) {
    grants_->notifierIs(world.theSwitch().grantStatus());
    grants_->isRegisteredNotifieeIs(true);
    coprocessors_->notifierIs(world.theSwitch().tcamCoprocessor());
    coprocessors_->isRegisteredNotifieeIs(true);
  }
  ~PublicationWatch() override {
    grants_->notifierIs(nullptr);
    coprocessors_->notifierIs(nullptr);
  }

 private:
  struct Grants : GrantStatus::NotifieeConst {
    explicit Grants(SimulationWorld& world) : world(world) {}
    void onGrant(TcamReqKey const& key) override { world.grantPublished(key); }
    SimulationWorld& world;
  };
  struct Coprocessors : Cmdpipe::CoprocessorStatus::NotifieeConst {
    explicit Coprocessors(SimulationWorld& world) : world(world) {}
    void onCoprocessor(Mox::Name const& name) override { world.coprocessorPublished(name); }
    SimulationWorld& world;
  };

  Mox::Ptr<Grants> grants_;
  Mox::Ptr<Coprocessors> coprocessors_;
};

Ask::Banks& Ask::of(Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return kbpTcam;
    case Kind::kbpLsn: return kbpLsn;
    default: return onChip;
  }
}

// The cast. Databases 9 and 23 are system databases that share their reserved bank 12; 20 shares
// the banks of 5; 7 has 320-bit keys; 40 and 41 are KBP TCAM databases of both UDA widths, which
// program 3 searches on KPUs 0 and 1, and 42 asks for LSN banks. The slices have no information of
// their own on 11, 20 and 41.
std::vector<DbCase> const& SimulationWorld::dbCases() {
  using Hardware::Kbp::Kpu;
  static std::vector<DbCase> const cases = {
      {"acl",
       Kind::onChip,
       {.db = db(5), .profileIndex = DbProfileIndex(1), .ownerBits = OwnerBits(1), .andBits = 3}},
      {"qos",
       Kind::onChip,
       {.db = db(7),
        .keySize = DbKeySize::bits320,
        .profileIndex = DbProfileIndex(2),
        .ownerBits = OwnerBits(2)}},
      {"pbr",
       Kind::onChip,
       {.db = db(11), .profileIndex = DbProfileIndex(5), .ownerBits = OwnerBits(3), .orBits = 5},
       true},
      {"sys",
       Kind::onChip,
       {.db = Database::dbSystem,
        .profileIndex = DbProfileIndex(6),
        .ownerBits = OwnerBits(1),
        .reservedBank = AradBankMap(0x1000)}},
      {"sys",
       Kind::onChip,
       {.db = Database::dbSystem6,
        .profileIndex = DbProfileIndex(7),
        .ownerBits = OwnerBits(2),
        .reservedBank = AradBankMap(0x1000)}},
      {"acl",
       Kind::sharesBanks,
       {.db = db(20),
        .profileIndex = DbProfileIndex(8),
        .ownerBits = OwnerBits(1),
        .primaryDb = db(5)},
       true},
      {"fib",
       Kind::kbpTcam,
       {.db = db(40),
        .storage = DbStorage::kbp,
        .keySize = DbKeySize::udaPair,
        .kpu = Kpu(0),
        .programs = {3}}},
      {"fib",
       Kind::kbpTcam,
       {.db = db(41),
        .storage = DbStorage::kbp,
        .keySize = DbKeySize::bits320,
        .kpu = Kpu(1),
        .programs = {3}},
       true},
      {"lpm",
       Kind::kbpLsn,
       {.db = db(42),
        .storage = DbStorage::kbp,
        .keySize = DbKeySize::udaPair,
        .kpu = Kpu(0),
        .programs = {4}}},
  };
  return cases;
}

std::vector<CardCase> const& SimulationWorld::cardCases() {
  static std::vector<CardCase> const cases = {
      {"slice1", {0, 1}, FapType::banks16, ChipType::model5},
      {"slice2", {2, 3}, FapType::banks14, ChipType::model3},
  };
  return cases;
}

std::vector<CoprocessorCase> const& SimulationWorld::coprocessorCases() {
  static std::vector<CoprocessorCase> const cases = {{"cop0", 1, {0, 1, 2, 3}},
                                                     {"cop1", 2, {2, 3}}};
  return cases;
}

std::vector<std::string> const& SimulationWorld::clientNames() {
  static std::vector<std::string> const names = {"acl", "qos", "pbr", "sys", "fib", "lpm"};
  return names;
}

BankMap SimulationWorld::allBanksOf(Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return allKbpTcamBanks;
    case Kind::kbpLsn: return allKbpLsnBanks;
    default: return allAradTcamBanks;
  }
}

SimulationWorld::SimulationWorld(U64 seed)
    : seed_(seed),
      formerSink_(Mox::exceptionSinkIs(
          [this](Mox::String8 const& report) { swallowed_.push_back(report); })),
      watch_(Mox::make<ChipWatch>(*this, theSwitch().chassis())),
      ringWatch_(Mox::make<RingWatch>(*this)),
      publicationWatch_(Mox::make<PublicationWatch>(*this)) {
  Cmdpipe::schanBusIs(watch_);
}

SimulationWorld::~SimulationWorld() {
  ringWatch_->configIs(nullptr);
  publicationWatch_ = nullptr;
  stop();
  Cmdpipe::schanBusIs(theSwitch().chassis());
  Mox::exceptionSinkIs(formerSink_);
}

template <class Action>
void SimulationWorld::act(std::string const& line, Action const& action) {
  if (!failure_.empty()) return;
  script_ += line + '\n';
  try {
    action();
  } catch (std::exception const& error) {
    fail(Mox::concat("it threw: ", error.what()));
  }
  checkThroughout();
}

void SimulationWorld::fail(std::string const& what) {
  if (failure_.empty()) failure_ = what;
}

std::string SimulationWorld::report() const {
  if (failure_.empty()) return "";
  // The replay prints the commands that the chips get, and says what went wrong.
  std::string headline = Mox::concat("seed ", seed_, ": ", failure_);
  std::ranges::replace(headline, '\n', ' ');
  return Mox::concat(headline, "\nafter this history, for pelo-tcam-host:\n# ", headline,
                     "\ncommands on\n", script_, "show\n");
}

// The actions.

// Every database has its information in common, and most have the same in each slice.
void SimulationWorld::setUp() {
  for (DbCase const& dbCase : dbCases()) {
    TcamDbInfo::Properties const& info = dbCase.info;
    std::vector<U32> const programs(info.programs.begin(), info.programs.end());
    std::string const line = Mox::concat(
        "db ", Mox::numberOf(info.db), " storage=", Mox::numberOf(info.storage),
        " keySize=", Mox::numberOf(info.keySize), " profileIndex=", info.profileIndex.value(),
        " ownerBits=", Mox::numberOf(info.ownerBits),
        " reservedBank=", hex(info.reservedBank.value()),
        " primaryDb=", Mox::numberOf(info.primaryDb), " andBits=", U32{info.andBits},
        " orBits=", U32{info.orBits}, " kpu=", U32{info.kpu.value()},
        programs.empty() ? "" : " programs=", listOf(programs));
    act(line, [&] { commonDbInfo(info.db, info); });
    for (CardCase const& card : dbCase.commonOnly ? std::vector<CardCase>() : cardCases()) {
      act(line + " slice=" + card.slice, [&] { sliceDbInfo(card.slice, info.db, info); });
    }
  }
  for (CardCase const& card : cardCases()) cardIs(card);
  coprocessorIs(coprocessorCases().front(), 1);
  startAgent();
  waitFor("0.01");
}

void SimulationWorld::requestIs(std::string const& client, TcamReqKey const& key, Ask const& ask) {
  U32 const requestId = nextRequestId_++;
  std::string line =
      Mox::concat("request ", client,
                  " fap=", key.fapId().isAllFap() ? "all" : std::to_string(key.fapId().value()),
                  " db=", Mox::numberOf(key.db()), " requestId=", requestId);
  auto const field = [&line](char const* name, U32 value, bool asHex = false) {
    if (value != 0) line += Mox::concat(' ', name, '=', asHex ? hex(value) : std::to_string(value));
  };
  field("numBanks", ask.onChip.count);
  field("inUse", ask.onChip.inUse.value(), true);
  field("numKbpTcamBanks", ask.kbpTcam.count);
  field("kbpTcamInUse", ask.kbpTcam.inUse.value(), true);
  field("numKbpLsnBanks", ask.kbpLsn.count);
  field("kbpLsnInUse", ask.kbpLsn.inUse.value(), true);
  field("tcamKeyVersion", ask.keyVersion);
  // A garbled request may mark in use a bank that the client does not know it holds: it has
  // filled nothing there, and the agent refuses the request.
  keptOnChip_[requestId] = ask.onChip.inUse & knownBanks(client, key, Kind::onChip);
  sent_[{client, key}] = {requestId, ask};
  act(line, [&] {
    theSwitch().client(client).requestIs(
        TcamRequest(key, requestId, AradBankMap(static_cast<U16>(ask.onChip.inUse.value())),
                    ask.onChip.count, TcamBankMap(ask.kbpTcam.inUse.value()), ask.kbpTcam.count,
                    LsnBankMap(static_cast<U8>(ask.kbpLsn.inUse.value())), ask.kbpLsn.count,
                    OlmTcam::TcamKeyVersion(ask.keyVersion)));
    run();
  });
}

void SimulationWorld::withdraw(std::string const& client, TcamReqKey const& key) {
  sent_[{client, key}] = {0, Ask{}};
  act(Mox::concat("withdraw ", client,
                  " fap=", key.fapId().isAllFap() ? "all" : std::to_string(key.fapId().value()),
                  " db=", Mox::numberOf(key.db())),
      [&] {
        theSwitch().client(client).requestDel(key);
        run();
      });
}

void SimulationWorld::cardIs(CardCase const& card) {
  act(Mox::concat("slice ", card.slice, " faps=", listOf(card.faps), " fapType=",
                  Mox::numberOf(card.fapType), " chipType=", Mox::numberOf(card.chipType)),
      [&] {
        std::vector<FapId> ids;
        for (U32 const number : card.faps) {
          ids.push_back(fap(number));
          downloaded_.erase(number);
          unwiped_.erase(number);
          lastReset_.erase(number);
        }
        theSwitch().cardIs(card.slice, ids, card.fapType, card.chipType);
        // Fresh chips, which the clients fill again with the banks that they know they hold.
        for (TcamGrant const& grant : publishedGrants()) {
          BankMap const filled = filledBanks(grant.owner(), grant.tcamReqKey());
          for (FapId const id : ids) noteHeld(id, grant, filled, cmdlets_);
        }
        run();
      });
}

void SimulationWorld::cardDel(CardCase const& card) {
  act("remove slice " + card.slice, [&] {
    theSwitch().cardDel(card.slice);
    run();
  });
}

void SimulationWorld::coprocessorIs(CoprocessorCase const& coprocessor, U64 genId) {
  std::set<U64>& had = generations_[coprocessor.name];
  auto const last = lastAttached_.find(coprocessor.name);
  bool const restarts = last == lastAttached_.end() || last->second.genId() != genId;
  if (restarts && had.contains(genId)) genId = *had.rbegin() + 1;
  had.insert(genId);
  Cmdpipe::Fapmask mask;
  for (U32 const number : coprocessor.faps) mask.fapIdIs(fap(number), true);
  Cmdpipe::Coprocessor const record(coprocessor.id, genId, mask);
  if (theSwitch().coprocessors()->coprocessor(coprocessor.name) != record) {
    changedAt_[coprocessor.name] = ++moment_;
  }
  lastAttached_[coprocessor.name] = record;
  act(Mox::concat("coprocessor ", coprocessor.name, " faps=", listOf(coprocessor.faps),
                  " coprocessorId=", coprocessor.id, " genId=", genId),
      [&] {
        theSwitch().coprocessors()->coprocessorIs(coprocessor.name, record);
        run();
      });
}

void SimulationWorld::coprocessorDel(CoprocessorCase const& coprocessor) {
  changedAt_[coprocessor.name] = ++moment_;
  act("remove coprocessor " + coprocessor.name, [&] {
    theSwitch().coprocessors()->coprocessorDel(coprocessor.name);
    run();
  });
}

void SimulationWorld::interrupt(U32 fapNumber, U32 interruptId) {
  act(Mox::concat("interrupt fap=", fapNumber, " id=", interruptId), [&] {
    theSwitch().interruptIs(fap(fapNumber), interruptId);
    run();
  });
}

void SimulationWorld::clientVersionIs(std::string const& client, U32 version) {
  act(Mox::concat("client ", client, " tcamKeyVersion=", version), [&] {
    theSwitch().client(client).tcamKeyVersionIs(OlmTcam::TcamKeyVersion(version));
    run();
  });
}

void SimulationWorld::clientGoes(std::string const& client) {
  away_.insert(client);
  act("remove client " + client, [&] {
    theSwitch().clientDel(client);
    run();
  });
}

void SimulationWorld::clientComesBack(std::string const& client) {
  away_.erase(client);
  for (auto& [sentKey, sent] : sent_) {
    if (sentKey.first == client) sent = {0, Ask{}};
  }
  clientVersionIs(client, 0);
}

void SimulationWorld::ringHold() {
  act("ring hold", [&] { ring().hold(); });
}

void SimulationWorld::ringStep() {
  act("ring step", [&] { ring().step(); });
}

void SimulationWorld::ringTake() {
  act("ring take", [&] { ring().take(); });
}

void SimulationWorld::ringRun() {
  act("ring run", [&] { ring().run(); });
}

void SimulationWorld::stopAgent() {
  act("stop", [&] {
    ringWatch_->configIs(nullptr);
    stop();
    before_.clear();
    for (TcamGrant const& grant : publishedGrants()) before_[grant.tcamReqKey()] = grant;
  });
}

void SimulationWorld::startAgent() {
  act("start", [&] {
    downloaded_.clear();
    batchRuns_.clear();
    start();
    ringWatch_->configIs(agent->cmdRingConfig());
  });
}

void SimulationWorld::waitFor(std::string const& seconds) {
  act("wait " + seconds, [&] { wait(std::stod(seconds)); });
}

// What the clients know.

BankMap SimulationWorld::knownBanks(std::string const& client, TcamReqKey const& key, Kind kind) {
  TcamGrant const published = theSwitch().grantStatus()->grant(key);
  auto const sent = sent_.find({client, key});
  if (published.requestId() == 0 || published.owner() != client || sent == sent_.end()) return {};
  auto [requestId, ask] = sent->second;
  BankMap const banks = allocationOf(published, kind);
  return published.requestId() == requestId ? banks : banks & ask.of(kind).inUse;
}

BankMap SimulationWorld::filledBanks(std::string const& client, TcamReqKey const& key) {
  BankMap const known = knownBanks(client, key, Kind::onChip);
  auto const sent = sent_.find({client, key});
  if (sent == sent_.end() ||
      sent->second.first == theSwitch().grantStatus()->grant(key).requestId())
    return known;
  auto const kept = keptOnChip_.find(sent->second.first);
  return kept == keptOnChip_.end() ? BankMap() : known & kept->second;
}

BankMap SimulationWorld::foreignBanks(TcamReqKey const& key, Kind kind) {
  BankMap held = allocationOf(theSwitch().grantStatus()->grant(key), kind);
  if (running()) held |= allocationOf(localGrant(key.fapId(), key.db()), kind);
  return allBanksOf(kind).without(held);
}

BankMap SimulationWorld::onChipBanksLeft(TcamReqKey const& key) {
  if (!running() || !built()) return {};
  BankMap left = allAradTcamBanks;
  auto const records = agent->localStatus()->resource(ResourceType::aradTcam);
  for (auto const& [fapId, record] : records->fapResourceStatus()) {
    if (fapId.isSupported() && covers(key, fapId)) left &= record->unallocatedBanks();
  }
  return left | allocationOf(localGrant(key.fapId(), key.db()), Kind::onChip);
}

std::vector<std::pair<std::string, TcamReqKey>> SimulationWorld::sentRequests() {
  std::vector<std::pair<std::string, TcamReqKey>> sent;
  for (std::string const& client : clientNames()) {
    auto const dir = theSwitch().requests()->entity<TcamRequestDir>(client);
    if (!dir) continue;
    for (auto const& [key, request] : dir->request()) sent.emplace_back(client, key);
  }
  return sent;
}

// The request as the client wrote it; none where it has no directory.
TcamRequest SimulationWorld::clientRequest(std::string const& client, TcamReqKey const& key) {
  auto const dir = theSwitch().requests()->entity<TcamRequestDir>(client);
  return dir ? dir->request(key) : TcamRequest();
}

bool SimulationWorld::present(CardCase const& card) {
  return !theSwitch().platform()->fapName(fap(card.faps.front())).empty();
}

bool SimulationWorld::attached(CoprocessorCase const& coprocessor) {
  return theSwitch().coprocessors()->coprocessor().contains(coprocessor.name);
}

std::vector<U32> SimulationWorld::presentFaps() {
  std::vector<U32> faps;
  for (CardCase const& card : cardCases()) {
    if (present(card)) faps.insert(faps.end(), card.faps.begin(), card.faps.end());
  }
  return faps;
}

// The end of a history.

void SimulationWorld::settle() {
  U32 const current = theSwitch().platform()->tcamKeyVersion().value();
  for (std::string const& client : clientNames()) {
    auto const dir = theSwitch().requests()->entity<TcamRequestDir>(client);
    if (dir && !dir->tcamKeyVersion().agreesWith(OlmTcam::TcamKeyVersion(current))) {
      clientVersionIs(client, 0);
    }
  }
  for (CardCase const& card : cardCases()) {
    if (!present(card)) cardIs(card);
  }
  if (!running()) startAgent();
  ringRun();
  waitFor("0.01");
  // A restart often finds the coprocessor of the same generation and downloads nothing: a new
  // generation has the agent download every FAP behind it, so that every chip is checked.
  CoprocessorCase const& coprocessor = coprocessorCases().front();
  downloaded_.clear();
  coprocessorIs(coprocessor, theSwitch().coprocessors()->coprocessor(coprocessor.name).genId() + 1);
  waitFor("0.01");
}

void SimulationWorld::withdrawEverything() {
  std::set<std::string> const returning = away_;
  for (std::string const& client : returning) clientComesBack(client);
  for (auto const& [client, key] : sentRequests()) withdraw(client, key);
  waitFor("0.01");
}

// The invariants.

// A request that asks for more banks of a kind than there are is refused on its key's path by a
// range exception that the request intake logs and swallows, as it always has: while a client
// holds such a request, only that refusal is expected.
bool SimulationWorld::refusesOutOfRange(std::string const& report) {
  if (report.find("not allowed") == std::string::npos) return false;
  for (auto const& [client, key] : sentRequests()) {
    TcamRequest const request = clientRequest(client, key);
    std::pair<char const*, U32> const counts[] = {{"numBanks", request.numBanks()},
                                                  {"numKbpTcamBanks", request.numKbpTcamBanks()},
                                                  {"numKbpLsnBanks", request.numKbpLsnBanks()}};
    for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) {
      auto const [field, count] = counts[static_cast<unsigned>(kind)];
      if (count > allBanksOf(kind).numBanks() &&
          report.find(Mox::concat("TcamRequest::", field, " < 0 or > ")) != std::string::npos) {
        return true;
      }
    }
  }
  return false;
}

void SimulationWorld::checkThroughout() {
  for (std::string const& report : swallowed_) {
    if (!refusesOutOfRange(report)) fail("an exception was swallowed: " + report);
  }
  swallowed_.clear();
  if (!exits.empty()) fail(Mox::concat("the agent asked to exit with ", exits.front()));
  if (!running() || !built()) return;
  for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) checkBankRecords(kind);
  checkUdaBanks();
  checkDecisions();
  before_.clear();
  for (auto const& [key, grant] : agent->localStatus()->grant()) before_[key] = grant;
}

void SimulationWorld::grantPublished(TcamReqKey const& key) {
  TcamGrant const grant = theSwitch().grantStatus()->grant(key);
  checkHeldInFull(grant);
  checkWipedBefore(grant);
}

// A grant is published once the chips hold it: no batch of its key waits for the ring, and the
// ring refused no command of a batch that carried the grant. A failure is published without
// programming, and a withdrawal whatever the ring did.
void SimulationWorld::checkHeldInFull(TcamGrant const& grant) {
  TcamReqKey const key = grant.tcamReqKey();
  if (!running() || grant.requestId() == 0 || grant.failed()) return;
  if (ringWatch_->queuedFor(grant)) {
    fail(Mox::concat("db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                     " is published as ", grant.str(), " while a batch that carries it waits"));
  }
  if (U32 const refusals = ringWatch_->refusalsOf(grant); refusals != 0) {
    fail(Mox::concat("db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                     " is published as ", grant.str(), " though the ring refused ", refusals,
                     " commands of its batch"));
  }
}

void SimulationWorld::downloadTaken(std::string const& name, Cmdpipe::Coprocessor const& record) {
  if (record.valid()) downloadedAt_[{name, record.coprocessorId(), record.genId()}] = ++moment_;
}

// A coprocessor is published with a generation once the ring has taken up a download queued for
// that identifier and generation, since the coprocessor last changed.
void SimulationWorld::coprocessorPublished(Mox::Name const& name) {
  Cmdpipe::Coprocessor const published = theSwitch().tcamCoprocessor()->coprocessor(name);
  if (!running() || !published.valid()) return;
  auto const downloaded = downloadedAt_.find({name, published.coprocessorId(), published.genId()});
  if (downloaded == downloadedAt_.end() || downloaded->second < changedAt_[name]) {
    fail(Mox::concat("coprocessor ", name, " is published with generation ", published.genId(),
                     ", which no download has served"));
  }
}

// On each FAP, a bank is free exactly when no grant holds it, and one grant holds it, but for a
// reserved bank that system databases share. The seven LSN banks are free, granted or carved into
// UDA banks for the KBP TCAM banks held there, and only one of these.
void SimulationWorld::checkBankRecords(Kind kind) {
  static constexpr ResourceType types[] = {ResourceType::aradTcam, ResourceType::kbpTcam,
                                           ResourceType::kbpLsn};
  LocalStatus const& status = *agent->localStatus();
  auto const records = status.resource(types[static_cast<unsigned>(kind)]);
  auto const kbpTcam =
      Mox::dynamicCast<Hardware::Kbp::TcamStatus const>(status.resource(ResourceType::kbpTcam));
  for (auto const& [fapId, record] : records->fapResourceStatus()) {
    if (!fapId.isSupported()) continue;
    std::map<unsigned, Database> holder;
    BankMap held;
    BankMap carved;
    for (auto const& [key, grant] : status.grant()) {
      if (grant.requestId() == 0 || !covers(key, fapId)) continue;
      for (unsigned const bank : allocationOf(grant, kind)) {
        if (held.has(bank) && !mayShare(holder[bank], key.db(), bank)) {
          fail(Mox::concat("bank ", bank, " of kind ", static_cast<int>(kind), " on FAP ", fapId,
                           " has two holders, databases ", Mox::numberOf(holder[bank]), " and ",
                           Mox::numberOf(key.db())));
        }
        holder[bank] = key.db();
      }
      held |= allocationOf(grant, kind);
      if (kind != Kind::kbpLsn) continue;
      for (unsigned const bank : allocationOf(grant, Kind::kbpTcam)) {
        KbpTcamUdaInfo const info =
            kbpTcam->udaInfo(Hardware::Kbp::TcamBank(static_cast<U8>(bank)));
        if (info == KbpTcamUdaInfo()) {
          fail(Mox::concat("KBP bank ", bank, " held on FAP ", fapId, " has no UDA bank"));
          continue;
        }
        for (U32 const uda : udaBanksOf(info)) {
          if (uda / lsnUdaBanks < Hardware::Kbp::LsnBank::numAllocatable)
            carved |= BankMap::of(uda / lsnUdaBanks);
        }
      }
    }
    if (held.intersects(carved)) {
      fail(Mox::concat("LSN banks ", hex(held.value()), " granted on FAP ", fapId,
                       " meet the carved ones ", hex(carved.value())));
    }
    BankMap const free = allBanksOf(kind).without(held | carved);
    if (record->unallocatedBanks() != free) {
      fail(Mox::concat("FAP ", fapId, " has free banks ", hex(record->unallocatedBanks().value()),
                       " of kind ", static_cast<int>(kind), " where its grants leave ",
                       hex(free.value())));
    }
  }
}

void SimulationWorld::checkUdaBanks() {
  auto const kbpTcam = Mox::dynamicCast<Hardware::Kbp::TcamStatus const>(
      agent->localStatus()->resource(ResourceType::kbpTcam));
  std::map<U32, unsigned> servedBank;
  for (auto const& [bank, info] : kbpTcam->udaInfo()) {
    for (U32 const uda : udaBanksOf(info)) {
      auto const [at, fresh] = servedBank.emplace(uda, bank.value());
      if (!fresh) {
        fail(Mox::concat("UDA bank ", uda, " serves KBP banks ", at->second, " and ",
                         U32{bank.value()}));
      }
    }
  }
}

// A grant of the request in force has the count that it asked for of each kind and holds the
// banks that it keeps in use, a 320-bit key's in pairs; a failed grant keeps the banks it had.
void SimulationWorld::checkDecisions() {
  for (auto const& [key, grant] : agent->localStatus()->grant()) {
    if (grant.requestId() == 0) continue;
    if (grant.failed()) {
      auto const was = before_.find(key);
      TcamGrant const previous = was == before_.end() ? TcamGrant() : was->second;
      if (static_cast<TcamGrant const&>(grant) == previous) continue;
      // A grant of another owner follows a withdrawal within the same step: a pass that ends a
      // hold-back replays one client's withdrawal, then decides another client's request anew.
      if (previous.owner() != grant.owner()) continue;
      for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) {
        if (allocationOf(grant, kind) != allocationOf(previous, kind)) {
          fail(Mox::concat("the failed grant of db ", Mox::numberOf(key.db()), " on FAP ",
                           numberOf(key.fapId()), " has banks ",
                           hex(allocationOf(grant, kind).value()), " where it had ",
                           hex(allocationOf(previous, kind).value())));
        }
      }
      continue;
    }
    TcamRequest const request = clientRequest(grant.owner(), key);
    if (request.requestId() != grant.requestId()) continue;
    Ask::Banks const asked[] = {
        {request.numBanks(), BankMap(request.inUse().value())},
        {request.numKbpTcamBanks(), BankMap(request.kbpTcamInUse().value())},
        {request.numKbpLsnBanks(), BankMap(request.kbpLsnInUse().value())}};
    for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) {
      BankMap const banks = allocationOf(grant, kind);
      Ask::Banks const& wanted = asked[static_cast<unsigned>(kind)];
      if (banks.numBanks() != wanted.count || !banks.contains(wanted.inUse)) {
        fail(Mox::concat("the grant of db ", Mox::numberOf(key.db()), " on FAP ",
                         numberOf(key.fapId()), " has banks ", hex(banks.value()), " for ",
                         wanted.count, " banks keeping ", hex(wanted.inUse.value())));
      }
    }
    if (caseOf(key.db()).info.keySize == DbKeySize::bits320) {
      U32 const banks = grant.allocation().value();
      if (((banks >> 1) & 0x555) != (banks & 0x555)) {
        fail(Mox::concat("the 320-bit grant of db ", Mox::numberOf(key.db()), " has banks ",
                         hex(banks), ", not in pairs"));
      }
    }
  }
}

// No reset touches a bank that a client keeps in use, knowing that its published grant holds it.
void SimulationWorld::resetSeen(FapId fapId, AradBankMap banks) {
  for (unsigned const bank : banks) {
    unwiped_[fapId.value()].erase(bank);
    lastReset_[fapId.value()][bank] = cmdlets_;
  }
  for (auto const& [client, key] : sentRequests()) {
    TcamGrant const published = theSwitch().grantStatus()->grant(key);
    if (!covers(key, fapId) || published.owner() != client) continue;
    auto const kept = keptOnChip_.find(clientRequest(client, key).requestId());
    if (kept == keptOnChip_.end()) continue;
    AradBankMap const wiped =
        banks & AradBankMap(static_cast<U16>(kept->second.value())) & published.allocation();
    if (published.requestId() != 0 && !wiped.empty()) {
      fail(Mox::concat("a reset of banks ", hex(banks.value()), " on FAP ", fapId, " wipes ",
                       hex(wiped.value()), " that ", client, " keeps in use for db ",
                       Mox::numberOf(key.db())));
    }
  }
}

// The ring runs the batches of a running agent in the order they were queued, and the one that
// runs now has left the queue: its place in that order is the number queued less those waiting.
// A batch's time is that of its last cmdlet; a grant's batch programs the FAPs whose bank owner
// register it writes.
void SimulationWorld::cmdletSeen(FapId fapId, bool writesOwners) {
  ++cmdlets_;
  if (!running() || !agent->cmdRingConfig()) return;
  Cmdpipe::CmdRingConfig const& config = *agent->cmdRingConfig();
  BatchRun& run = batchRuns_[config.enqVersion() - config.cmdBatchCount()];
  run.end = cmdlets_;
  if (writesOwners) run.programmed.insert(fapId.value());
}

// Completions come in the order of the batches too, and the manager publishes each as it takes
// it: the one it takes now is the number completed less those still waiting.
SimulationWorld::BatchRun SimulationWorld::publishedBatchRun() {
  if (!running() || !agent->cmdRingStatus()) return {};
  Cmdpipe::CmdRingStatus const& status = *agent->cmdRingStatus();
  auto const run = batchRuns_.find(status.completedVersion() - status.cmdsCompletedCount());
  return run == batchRuns_.end() ? BatchRun() : run->second;
}

// A bank that a published grant held is reset before it is published under another key, or
// under the same key by a grant that does not keep it in use. A reserved bank that system
// databases share is the only exception. A reset counts from the run of the batch that programmed
// the holder's grant on: a batch can run before the completion of an earlier one publishes it.
void SimulationWorld::checkWipedBefore(TcamGrant const& grant) {
  TcamReqKey const key = grant.tcamReqKey();
  if (grant.requestId() == 0) return;
  for (auto const& [number, holders] : unwiped_) {
    if (!covers(key, fap(number)) || !theSwitch().chassis()->chip(fap(number))) continue;
    for (unsigned const bank : grant.allocation()) {
      auto const holder = holders.find(bank);
      if (holder == holders.end() || mayHoldUnwiped(holder->second, grant, bank)) continue;
      fail(Mox::concat("bank ", bank, " on FAP ", number, ", held for db ",
                       Mox::numberOf(holder->second.key.db()), " on FAP ",
                       numberOf(holder->second.key.fapId()), ", is published for db ",
                       Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                       " without a reset"));
    }
  }
  // A failed grant changes nothing on the chips.
  if (grant.failed()) return;
  BatchRun const run = publishedBatchRun();
  for (U32 const number : run.programmed) {
    noteHeld(fap(number), grant, filledBanks(grant.owner(), key), run.end);
  }
}

bool SimulationWorld::mayHoldUnwiped(Holder const& holder, TcamGrant const& grant,
                                     unsigned bank) const {
  if (mayShare(holder.key.db(), grant.tcamReqKey().db(), bank)) return true;
  if (holder.key != grant.tcamReqKey()) return false;
  // A failed decision leaves the key the banks it had.
  if (holder.requestId == grant.requestId() || grant.failed()) return true;
  auto const kept = keptOnChip_.find(grant.requestId());
  return kept != keptOnChip_.end() && kept->second.has(bank);
}

// The grant's client fills the banks that it knows its grant holds, on the chips that are there,
// and a reset that reached a bank after the grant's batch had run has wiped it already.
void SimulationWorld::noteHeld(FapId fapId, TcamGrant const& grant, BankMap banks, U64 run) {
  TcamReqKey const key = grant.tcamReqKey();
  if (!covers(key, fapId) || !theSwitch().chassis()->chip(fapId)) return;
  std::map<unsigned, U64> const& resets = lastReset_[fapId.value()];
  for (unsigned const bank : banks) {
    auto const reset = resets.find(bank);
    if (reset == resets.end() || reset->second <= run) {
      unwiped_[fapId.value()][bank] = {key, grant.requestId()};
    }
  }
}

// What is published is what was decided, and the chips hold it: on every FAP, each downloaded
// once the history has settled.
void SimulationWorld::checkSettled() {
  if (!failure_.empty()) return;
  std::map<TcamReqKey, TcamGrant> local;
  for (auto const& [key, grant] : agent->localStatus()->grant()) local[key] = grant;
  std::map<TcamReqKey, TcamGrant> published;
  for (TcamGrant const& grant : publishedGrants()) published[grant.tcamReqKey()] = grant;
  if (local != published) {
    for (auto const& [key, grant] : local) {
      if (published[key] != grant) {
        fail(Mox::concat("db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                         " is published as ", published[key].str(), " where it was granted ",
                         grant.str()));
      }
    }
    fail("a published grant has no local one");
  }
  auto const kbpTcam = Mox::dynamicCast<Hardware::Kbp::TcamStatus const>(
      agent->localStatus()->resource(ResourceType::kbpTcam));
  std::map<unsigned, KbpTcamUdaInfo> localUda;
  for (auto const& [bank, info] : kbpTcam->udaInfo()) localUda[bank.value()] = info;
  std::map<unsigned, KbpTcamUdaInfo> publishedUda;
  for (auto const& [bank, info] : theSwitch().grantStatus()->udaInfo())
    publishedUda[bank.value()] = info;
  if (localUda != publishedUda) fail("the published UDA information is not the local one");
  checkNoWithdrawalLost();
  checkChips();
}

// A client that is there and names a key no more has withdrawn it, whether an agent ran or not,
// and whatever the ring lost; one whose directory has gone keeps its grants.
void SimulationWorld::checkNoWithdrawalLost() {
  for (TcamGrant const& grant : publishedGrants()) {
    TcamReqKey const key = grant.tcamReqKey();
    bool requested = false;
    for (auto const& [name, entity] : theSwitch().requests()->entityPtr()) {
      auto const dir = Mox::dynamicCast<TcamRequestDir>(entity);
      requested = requested || (dir && dir->request(key).requestId() != 0);
    }
    bool const ownerAway = !theSwitch().requests()->entity<TcamRequestDir>(grant.owner());
    if (!requested && !ownerAway) {
      fail(Mox::concat("db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                       " stays published for ", grant.owner(), ", which asks for it no more"));
    }
  }
}

void SimulationWorld::checkChips() {
  for (CardCase const& card : cardCases()) {
    for (U32 const number : card.faps) {
      if (downloaded_.contains(number)) {
        checkChip(fap(number), card);
        checkKbp(fap(number));
      } else {
        fail(Mox::concat("FAP ", number, " was not downloaded for the new coprocessor generation"));
      }
    }
  }
}

// A profile shows the FAP's own grant of the database, else the all-FAP one, with the grant of
// the database whose banks it shares. A failed grant is published without being programmed, so
// where a FAP's own grant of the database, or of the database whose banks it shares, failed
// before it held a bank, the profile still shows the all-FAP grant that was programmed last; the
// check passes over it. The owner fields of a reserved bank of the system databases are left
// out: whichever of them took the bank last wrote them, and the bank stays with the other when
// that one lets it go.
void SimulationWorld::checkChip(FapId fapId, CardCase const& card) {
  ChipLayout const& layout = layoutOf(card.chipType);
  Sim::Chip const& chip = *theSwitch().chassis()->chip(fapId);
  auto const word = [&](U32 address) {
    Sim::Chip::Words const words = chip.entry(watch_->blockOf(address), address);
    return words.empty() ? 0 : words.front();
  };
  GrantStatus const& published = *theSwitch().grantStatus();
  auto const grantOn = [&](Database database) {
    TcamGrant const own = published.grant({fapId, database});
    return own != TcamGrant() ? own : published.grant({allFaps, database});
  };
  U32 const actionMask =
      layout.banks == 16 ? 0xFFFFFFFF : (1U << (ownerFieldBits * layout.banks)) - 1;
  U32 const pdMask = (1U << layout.banks) - 1;
  for (DbCase const& dbCase : dbCases()) {
    TcamDbInfo::Properties const& info = dbCase.info;
    bool const stale = failedWithoutBanks(published.grant({fapId, info.db})) ||
                       (info.primaryDb != Database::dbNone &&
                        failedWithoutBanks(published.grant({fapId, info.primaryDb})));
    if (info.storage != DbStorage::onChip || stale) continue;
    AradBankMap banks = grantOn(info.db).allocation();
    if (info.primaryDb != Database::dbNone) banks |= grantOn(info.primaryDb).allocation();
    bool const pairs = info.keySize == DbKeySize::bits320;
    for (bool const second : pairs ? std::vector{false, true} : std::vector{false}) {
      U32 const index = info.profileIndex.value() + (second ? 1 : 0);
      U32 const action = word(layout.accessProfile + index) & actionMask;
      U32 const pd = word(layout.pdProfile + index) & pdMask;
      if (action != (actionBitsOf(banks, pairs, second) & actionMask) ||
          pd != (pdBitsOf(banks, pairs, second) & pdMask)) {
        fail(Mox::concat("FAP ", fapId, " has the profiles ", hex(action), " and ", hex(pd),
                         " at entry ", index, " for db ", Mox::numberOf(info.db), " of banks ",
                         hex(banks.value())));
      }
    }
  }
  U32 const owners = word(layout.bankOwner);
  std::map<unsigned, std::vector<Database>> holders;
  for (auto const& [key, grant] : published.grant()) {
    if (grant.requestId() == 0 || !covers(key, fapId)) continue;
    for (unsigned const bank : grant.allocation()) holders[bank].push_back(key.db());
  }
  for (auto const& [bank, dbs] : holders) {
    bool const sharedReserved =
        systemDb(dbs.front()) && caseOf(dbs.front()).info.reservedBank.has(bank);
    if (bank >= layout.banks || dbs.size() != 1 || sharedReserved) continue;
    U32 const field = owners >> (ownerFieldBits * bank) & 3;
    if (field != Mox::numberOf(caseOf(dbs.front()).info.ownerBits)) {
      fail(Mox::concat("FAP ", fapId, " has owner bits ", field, " for bank ", bank, " of db ",
                       Mox::numberOf(dbs.front())));
    }
  }
}

// What the KBP of a FAP searches, decoded from what the ring wrote: each logical table selects
// the banks of the grants in force there of the databases that it searches, each by its KPU, and
// builds their keys; each block of those banks is configured for its database's keys and finds
// its results in its bank's published UDA bank. A grant in force is the FAP's own, else the
// all-FAP one; the download at the end of the history wrote every FAP's tables.
void SimulationWorld::checkKbp(FapId fapId) {
  Sim::Chip const& chip = *theSwitch().chassis()->chip(fapId);
  auto const value = [&](U32 address) {
    return chip.kbpRegister(address).value_or(Sim::Chip::KbpValue{}).low;
  };
  if (value(kbpLowPowerMode) != 0 || value(kbpUdaConfiguration) != allUdaBlocks) {
    fail(Mox::concat("the KBP of FAP ", fapId, " is in low-power mode or has UDA blocks off"));
  }
  std::set<U8> programs;
  for (DbCase const& dbCase : dbCases()) {
    if (dbCase.info.storage == DbStorage::kbp)
      programs.insert(dbCase.info.programs.begin(), dbCase.info.programs.end());
  }
  for (U8 const program : programs) checkLtr(fapId, program, chip);
  checkKbpBlocks(fapId, chip);
}

void SimulationWorld::checkLtr(FapId fapId, U8 program, Sim::Chip const& chip) {
  std::map<U32, DbCase const*> byKpu;
  for (DbCase const& dbCase : dbCases()) {
    auto const& programs = dbCase.info.programs;
    if (dbCase.info.storage == DbStorage::kbp &&
        std::ranges::find(programs, program) != programs.end()) {
      byKpu[dbCase.info.kpu.value()] = &dbCase;
    }
  }
  std::array<U64, kbpTcamBanks> kpuOfBank{};
  std::array<bool, kbpTcamBanks> selected{};
  for (auto const& [kpu, dbCase] : byKpu) {
    for (unsigned const bank : kbpGrantInForce(fapId, dbCase->db()).kbpTcamAllocation()) {
      if (bank >= kbpTcamBanks) continue;
      selected.at(bank) = true;
      kpuOfBank.at(bank) = kpu;
    }
  }
  U32 const table = program * ltrSpacing;
  auto const value = [&](U32 address) {
    return chip.kbpRegister(table + address).value_or(Sim::Chip::KbpValue{}).low;
  };
  U64 superblock = 0;
  std::array<U64, 4> blockSelects{};
  std::array<U64, 8> parallelSearches{};
  for (unsigned bank = 0; bank < kbpTcamBanks; ++bank) {
    if (!selected.at(bank)) continue;
    superblock |= kpuOfBank.at(bank) << (kpuBits * bank);
    blockSelects.at(bank / 8) |= everyBlockOfABank << (8 * (bank % 8));
    parallelSearches.at(bank / 4) |= kpuOfBank.at(bank) * kpuEightTimes << (16 * (bank % 4));
  }
  bool selects = value(ltrSuperblockKpuSelect) == superblock;
  for (U32 reg = 0; reg < blockSelects.size(); ++reg) {
    selects = selects && value(ltrBlockSelect + reg) == blockSelects.at(reg);
  }
  for (U32 reg = 0; reg < parallelSearches.size(); ++reg) {
    selects = selects && value(ltrParallelSearch + reg) == parallelSearches.at(reg);
  }
  if (!selects) {
    fail(Mox::concat("logical table ", U32{program}, " of the KBP of FAP ", fapId,
                     " selects other banks than the grants in force there, superblock KPUs ",
                     hex(static_cast<U32>(value(ltrSuperblockKpuSelect)))));
  }
  U32 keyStart = kpu0KeyBytes;
  for (U32 kpu = 0; kpu < kpus; ++kpu) {
    U64 expected = kpu == 0 ? kpu0KeyConstruction : 0;
    if (auto const found = byKpu.find(kpu); kpu != 0 && found != byKpu.end()) {
      KbpKey const& key = kbpKeyOf(found->second->info.keySize);
      expected = keyConstructionOf(keyStart, key.segments);
      keyStart += key.bytes;
    }
    if (value(ltrKeyConstruction0 + kpu * kpuSpacing) != expected) {
      fail(Mox::concat("logical table ", U32{program}, " of the KBP of FAP ", fapId,
                       " builds another key on KPU ", kpu));
    }
  }
}

// The FAP's own published grant of the database, else the all-FAP one.
TcamGrant SimulationWorld::kbpGrantInForce(FapId fapId, Database database) {
  GrantStatus const& published = *theSwitch().grantStatus();
  TcamGrant const own = published.grant({fapId, database});
  return own != TcamGrant() ? own : published.grant({allFaps, database});
}

void SimulationWorld::checkKbpBlocks(FapId fapId, Sim::Chip const& chip) {
  GrantStatus const& published = *theSwitch().grantStatus();
  for (DbCase const& dbCase : dbCases()) {
    if (dbCase.kind != Kind::kbpTcam) continue;
    KbpKey const& key = kbpKeyOf(dbCase.info.keySize);
    for (unsigned const bank : kbpGrantInForce(fapId, dbCase.db()).kbpTcamAllocation()) {
      KbpTcamUdaInfo const uda = published.udaInfo(Hardware::Kbp::TcamBank(static_cast<U8>(bank)));
      if (uda.db() != dbCase.db()) {
        fail(Mox::concat("KBP bank ", bank, " of db ", Mox::numberOf(dbCase.db()), " on FAP ",
                         fapId, " has the published UDA information of db ",
                         Mox::numberOf(uda.db())));
        continue;
      }
      for (U32 block = 0; block < kbpBlocksPerBank; ++block) {
        U32 const address =
            kbpBlockConfiguration + (bank * kbpBlocksPerBank + block) * kbpBlockSpacing;
        U64 const written = chip.kbpRegister(address).value_or(Sim::Chip::KbpValue{}).low;
        if (written != blockConfigurationOf(key, uda.uda().value(), block)) {
          fail(Mox::concat("block ", block, " of KBP bank ", bank, " of db ",
                           Mox::numberOf(dbCase.db()), " on FAP ", fapId, " is configured as ",
                           hex(static_cast<U32>(written)), " for UDA bank ", uda.uda().value()));
        }
      }
    }
  }
}

void SimulationWorld::checkAllFree() {
  if (!failure_.empty()) return;
  LocalStatus const& status = *agent->localStatus();
  for (auto const& [key, grant] : status.grant()) fail("a local grant is left: " + grant.str());
  if (!publishedGrants().empty()) fail("published grants are left");
  if (!theSwitch().grantStatus()->udaInfo().empty()) fail("published UDA information is left");
  static constexpr std::pair<ResourceType, Kind> kinds[] = {{ResourceType::aradTcam, Kind::onChip},
                                                            {ResourceType::kbpTcam, Kind::kbpTcam},
                                                            {ResourceType::kbpLsn, Kind::kbpLsn}};
  for (auto const& [type, kind] : kinds) {
    for (auto const& [fapId, record] : status.resource(type)->fapResourceStatus()) {
      if (fapId.isSupported() && record->unallocatedBanks() != allBanksOf(kind)) {
        fail(Mox::concat("FAP ", fapId, " keeps banks ",
                         hex(allBanksOf(kind).without(record->unallocatedBanks()).value()),
                         " of kind ", static_cast<int>(kind), " with no grant"));
      }
    }
  }
  auto const lsn =
      Mox::dynamicCast<Hardware::Kbp::LsnStatus const>(status.resource(ResourceType::kbpLsn));
  // Offsets 24 to 31 of LSN bank 7 are no UDA banks, and stay taken for good.
  constexpr U32 noUdaBanksOfLsn7 = 0xFF000000;
  for (auto const& [bank, udaBanks] : lsn->udaBankMap()) {
    bool const udaOnly = bank == Hardware::Kbp::LsnBank(7);
    if (udaBanks.value() != (udaOnly ? noUdaBanksOfLsn7 : 0)) {
      fail(Mox::concat("LSN bank ", U32{bank.value()}, " keeps UDA banks ", hex(udaBanks.value())));
    }
  }
  auto const kbpTcam =
      Mox::dynamicCast<Hardware::Kbp::TcamStatus const>(status.resource(ResourceType::kbpTcam));
  if (!kbpTcam->udaInfo().empty()) fail("local UDA information is left");
}

}  // namespace AgentTest
