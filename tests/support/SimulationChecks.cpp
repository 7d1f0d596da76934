#include "support/SimulationChecks.h"

#include <algorithm>
#include <deque>

#include "cmdpipe/SchanBus.h"
#include "cmdpipe/SchanCmdBase.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamNopWriteCmd.h"
#include "cmds/TcamReservationCmds.h"
#include "kbp/ElkWriteCmd.h"
#include "support/SimulationTerms.h"
#include "types/KbpStatus.h"

namespace AgentTest {

// The S-channel as the chips see it: it tells the checks of every bank reset and of every
// download's final read, and remembers through which block each address was written.
class ChipWatch : public Cmdpipe::SchanBus {
 public:
  ChipWatch(SimulationChecks& checks, Mox::Ptr<Cmdpipe::SchanBus> chips)
      : checks_(checks), chips_(std::move(chips)) {}

  U32 blockOf(U32 address) const {
    auto const found = blocks_.find(address);
    return found == blocks_.end() ? 0 : found->second;
  }

  void cmdletIs(FapId fapId, std::span<U32 const> cmdlet, std::span<U32> answer) override {
    Sim::Chip const* const chip = checks_.theSwitch().chassis()->chip(fapId);
    bool const owners =
        chip && cmdlet.size() > 1 &&
        Cmdpipe::SchanHeader::of(cmdlet[0]).opcode == Cmdpipe::SchanOpcode::registerWrite &&
        cmdlet[1] == layoutOf(chip->chipType()).bankOwner;
    checks_.cmdletSeen(fapId, owners);
    note(fapId, cmdlet);
    chips_->cmdletIs(fapId, cmdlet, answer);
  }

 private:
  void note(FapId fapId, std::span<U32 const> cmdlet) {
    using Cmdpipe::SchanOpcode;
    Sim::Chip const* const chip = checks_.theSwitch().chassis()->chip(fapId);
    if (!chip || cmdlet.size() < 2) return;
    Cmdpipe::SchanHeader const header = Cmdpipe::SchanHeader::of(cmdlet[0]);
    switch (header.opcode) {
      case SchanOpcode::registerWrite:
      case SchanOpcode::tableWrite:
        blocks_[cmdlet[1]] = header.destinationBlock;
        if (cmdlet[1] == layoutOf(chip->chipType()).resetBlock && cmdlet.size() > 2) {
          checks_.resetSeen(fapId, AradBankMap(static_cast<U16>(cmdlet[2])));
        }
        return;
      case SchanOpcode::dmaTableWrite:
        if (isAccessProfile(chip->chipType(), cmdlet[1]) && checks_.downloadReaches(fapId)) {
          checks_.downloaded_.insert(fapId.value());
          checks_.blank_.erase(fapId.value());
        }
        for (U32 entry = 0; cmdlet.size() > 4 && entry < cmdlet[4]; ++entry) {
          blocks_[cmdlet[1] + entry] = header.destinationBlock;
        }
        return;
      default: return;
    }
  }

  // Only a download clears the profile entries that no database uses, and it rewrites a FAP whole
  // only where the FAP's card was there when it was queued.
  static bool isAccessProfile(ChipType chipType, U32 address) {
    U32 const base = layoutOf(chipType).accessProfile;
    return address >= base && address < base + DbProfileIndex::limit;
  }

  SimulationChecks& checks_;  // which own the watch
  Mox::Ptr<Cmdpipe::SchanBus> chips_;
  std::map<U32, U32> blocks_;
};

// The running agent's ring configuration as the ring sees it: the batches queued and not yet
// taken up, the reservation batches that were taken, and the downloads that were taken, each with
// the record of every coprocessor that it names as it was when the download was queued: a download
// that was scheduled before the coprocessor went away is for the record it had then.
class RingWatch : public Cmdpipe::CmdRingConfig::NotifieeConst {
 public:
  explicit RingWatch(SimulationChecks& checks) : checks_(checks) {}

  void onCmdBatchEnq(Mox::Ptr<Cmdpipe::SchanCmds> const& batch) override {
    Queued queued{batch, {}, ++checks_.moment_};
    if (auto const download = Mox::dynamicCast<TcamDownloadCmds>(batch)) {
      for (auto const& [name, carried] : download->copName()) {
        queued.names.emplace_back(name, checks_.lastAttached_[name]);
      }
    }
    queued_.push_back(std::move(queued));
  }

  // The ring takes up the batch at the head, and runs it at once.
  void onCmdBatch() override {
    auto const* const config = dynamic_cast<Cmdpipe::CmdRingConfig const*>(notifier());
    while (config && queued_.size() + unseen_ > config->cmdBatchCount()) {
      checks_.refusalPending_ = false;
      if (unseen_ > 0) {
        // A batch of the start, which ends with the download of every FAP there at the start.
        --unseen_;
        checks_.downloadQueuedAt_ = checks_.startedAt_;
        continue;
      }
      Queued const head = queued_.front();
      queued_.pop_front();
      if (auto const reservation = Mox::dynamicCast<TcamReservationCmds>(head.batch)) {
        taken_[reservation->tcamReqKey()].push_back({reservation, ++checks_.moment_});
      }
      auto const download = Mox::dynamicCast<TcamDownloadCmds>(head.batch);
      checks_.downloadQueuedAt_ = download ? std::optional(head.at) : std::nullopt;
      for (auto const& [name, record] : head.names) checks_.downloadTaken(name, record, download);
    }
  }

  // Whether the ring refused a command of the download, or of a KBP batch queued as its part.
  bool refusedAny(TcamDownloadCmds const& download) const {
    if (download.refusals() != 0) return true;
    return std::ranges::any_of(taken_, [&](auto const& entry) {
      return std::ranges::any_of(entry.second, [&](Taken const& taken) {
        return taken.batch->download().get() == &download && taken.batch->refusals() != 0;
      });
    });
  }

  bool anyQueued() const { return !queued_.empty(); }

  // Batches of an agent that stopped never run.
  void configIs(Mox::Ptr<Cmdpipe::CmdRingConfig> const& config) {
    queued_.clear();
    taken_.clear();
    unseen_ = config ? config->cmdBatchCount() : 0;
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

  // The refusals of the latest batch that carried the grant to the chips, and of the latest that
  // carried its KBP part: the agent programs a grant whole again after a refusal. A download
  // programs a KBP database's grant whole again too: its batch of the key writes the KBP part, and
  // the on-chip part of a database that the KBP keeps is a no-operation, which leaves the chips as
  // they were whether the ring ran it or refused it. A refusal counts only where a card of the
  // key's FAPs that is there now was there when the ring ran the batch: a card that came since is
  // blank until a download, whatever the refused batch left on the card that was there before.
  U32 refusalsOf(TcamGrant const& grant) const {
    auto const found = taken_.find(grant.tcamReqKey());
    if (found == taken_.end()) return 0;
    std::map<bool, U32> latest;  // by whether the batch writes the KBP
    for (auto const& [batch, at] : found->second) {
      if (batch->grant().tcamReqKey() == grant.tcamReqKey() &&
          batch->grant().requestId() == grant.requestId()) {
        bool const kbpPart = writesKbp(*batch);
        bool const leftOnChips = checks_.cardThereSince(grant.tcamReqKey(), at);
        latest[kbpPart] = writesNothing(*batch) || !leftOnChips ? 0 : batch->refusals();
        if (kbpPart && batch->download()) latest[false] = 0;
      }
    }
    return std::max(latest[false], latest[true]);
  }

 private:
  struct Queued {
    Mox::Ptr<Cmdpipe::SchanCmds> batch;
    std::vector<std::pair<std::string, Cmdpipe::Coprocessor>> names;
    U64 at;  // the moment it was queued
  };
  struct Taken {
    Mox::Ptr<TcamReservationCmds> batch;
    U64 at;  // the moment the ring ran it
  };

  // A refused no-operation leaves the chips as running it would have.
  static bool writesNothing(Cmdpipe::SchanCmds const& batch) {
    return std::ranges::all_of(batch.cmd(), [](auto const& entry) {
      return Mox::dynamicCast<Hardware::Pelo::AradTcam::TcamNopWriteCmd const>(entry.second) !=
             nullptr;
    });
  }
  static bool writesKbp(Cmdpipe::SchanCmds const& batch) {
    return std::ranges::any_of(batch.cmd(), [](auto const& entry) {
      return Mox::dynamicCast<Hardware::Kbp::ElkWriteCmd const>(entry.second) != nullptr;
    });
  }

  SimulationChecks& checks_;  // which own the watch
  std::deque<Queued> queued_;
  U32 unseen_ = 0;  // batches that the start queued before the watch saw them, still queued
  std::map<TcamReqKey, std::vector<Taken>> taken_;
};

// What the clients and the parity scanner read: each change of a published grant or coprocessor.
class PublicationWatch : public Mox::PtrInterface {
 public:
  explicit PublicationWatch(SimulationChecks& checks)
      : grants_(Mox::make<Grants>(checks)), coprocessors_(Mox::make<Coprocessors>(checks)) {
    grants_->notifierIs(checks.theSwitch().grantStatus());
    grants_->isRegisteredNotifieeIs(true);
    coprocessors_->notifierIs(checks.theSwitch().tcamCoprocessor());
    coprocessors_->isRegisteredNotifieeIs(true);
  }
  ~PublicationWatch() override {
    grants_->notifierIs(nullptr);
    coprocessors_->notifierIs(nullptr);
  }

 private:
  struct Grants : GrantStatus::NotifieeConst {
    explicit Grants(SimulationChecks& checks) : checks(checks) {}
    void onGrant(TcamReqKey const& key) override { checks.grantPublished(key); }
    SimulationChecks& checks;
  };
  struct Coprocessors : Cmdpipe::CoprocessorStatus::NotifieeConst {
    explicit Coprocessors(SimulationChecks& checks) : checks(checks) {}
    void onCoprocessor(Mox::Name const& name) override { checks.coprocessorPublished(name); }
    SimulationChecks& checks;
  };

  Mox::Ptr<Grants> grants_;
  Mox::Ptr<Coprocessors> coprocessors_;
};

SimulationChecks::SimulationChecks()
    : clients_(theSwitch()),
      formerSink_(Mox::exceptionSinkIs(
          [this](Mox::String8 const& report) { swallowed_.push_back(report); })),
      watch_(Mox::make<ChipWatch>(*this, theSwitch().chassis())),
      ringWatch_(Mox::make<RingWatch>(*this)),
      publicationWatch_(Mox::make<PublicationWatch>(*this)) {
  Cmdpipe::schanBusIs(watch_);
}

SimulationChecks::~SimulationChecks() {
  ringWatch_->configIs(nullptr);
  publicationWatch_ = nullptr;
  stop();
  Cmdpipe::schanBusIs(theSwitch().chassis());
  Mox::exceptionSinkIs(formerSink_);
}

void SimulationChecks::fail(std::string const& what) {
  if (failure_.empty()) failure_ = what;
}

template <class Check>
void SimulationChecks::underCheck(char const* name, Check const& check) {
  bool const clean = failure_.empty();
  check();
  if (clean && !failure_.empty()) failure_ = Mox::concat(name, ": ", failure_);
}

// What the actions tell.

void SimulationChecks::cardComing(CardCase const& card) {
  for (U32 const number : card.faps) {
    downloaded_.erase(number);
    blank_.insert(number);
    cardAt_[number] = ++moment_;
    unwiped_.erase(number);
    lastReset_.erase(number);
  }
}

void SimulationChecks::cardCame(CardCase const& card) {
  for (TcamGrant const& grant : publishedGrants()) {
    BankMap const filled = clients_.filledBanks(grant.owner(), grant.tcamReqKey());
    for (U32 const number : card.faps) noteHeld(fap(number), grant, filled, cmdlets_);
  }
}

void SimulationChecks::coprocessorGiven(std::string const& name,
                                        Cmdpipe::Coprocessor const& record) {
  if (theSwitch().coprocessors()->coprocessor(name) != record) changedAt_[name] = ++moment_;
  lastAttached_[name] = record;
}

void SimulationChecks::coprocessorTaken(std::string const& name) { changedAt_[name] = ++moment_; }

std::optional<Cmdpipe::Coprocessor> SimulationChecks::lastGiven(std::string const& name) const {
  auto const last = lastAttached_.find(name);
  return last == lastAttached_.end() ? std::nullopt : std::optional(last->second);
}

void SimulationChecks::agentStopping() { ringWatch_->configIs(nullptr); }

void SimulationChecks::agentStopped() {
  before_.clear();
  for (TcamGrant const& grant : publishedGrants()) before_[grant.tcamReqKey()] = grant;
}

// What the start runs before the watch sees it, it runs in the call between these two.
void SimulationChecks::agentStarting() {
  downloaded_.clear();
  batchRuns_.clear();
  startedAt_ = ++moment_;
  downloadQueuedAt_ = startedAt_;
}

void SimulationChecks::agentStarted() {
  downloadQueuedAt_.reset();
  ringWatch_->configIs(agent->cmdRingConfig());
  // The ring may have taken batches of the start before the watch saw them: the first of them
  // took a pending refusal.
  auto const& config = agent->cmdRingConfig();
  if (config && config->enqVersion() > config->cmdBatchCount()) refusalPending_ = false;
}

bool SimulationChecks::downloadReaches(FapId fapId) const {
  return downloadQueuedAt_ && *downloadQueuedAt_ > cardAt_.at(fapId.value());
}

bool SimulationChecks::batchQueued() const { return running() && ringWatch_->anyQueued(); }

U32 SimulationChecks::blockOf(U32 address) const { return watch_->blockOf(address); }

// Whether a FAP of the key has a card now that came before the moment: where none has, what the
// ring did then is on no chip now.
bool SimulationChecks::cardThereSince(TcamReqKey const& key, U64 moment) {
  return std::ranges::any_of(presentFaps(theSwitch()), [&](U32 number) {
    return covers(key, fap(number)) && cardAt_.at(number) < moment;
  });
}

// The invariants.

// A request that asks for more banks of a kind than there are is refused on its key's path by a
// range exception that the request intake logs and swallows, as it always has: while a client
// holds such a request, only that refusal is expected.
bool SimulationChecks::refusesOutOfRange(std::string const& report) {
  if (report.find("not allowed") == std::string::npos) return false;
  for (auto const& [client, key] : clients_.sentRequests()) {
    TcamRequest const request = clients_.clientRequest(client, key);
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

void SimulationChecks::checkThroughout() {
  for (std::string const& report : swallowed_) {
    // The ring logs each command that it refuses as an exception of that command.
    bool const refusedBatch = report.find("the ring refuses the whole batch") != std::string::npos;
    if (!refusedBatch && !refusesOutOfRange(report)) fail("an exception was swallowed: " + report);
  }
  swallowed_.clear();
  if (!exits.empty()) fail(Mox::concat("the agent asked to exit with ", exits.front()));
  underCheck("a bank has two holders in the published grants", [&] { checkOneHolder(); });
  if (drained()) {
    underCheck("after a drain, the chips are not the published state",
               [&] { checkChipsArePublished(); });
    underCheck("after a drain, a request has no answer", [&] { checkEveryRequestAnswered(); });
  }
  if (!running() || !built()) return;
  for (Kind const kind : {Kind::onChip, Kind::kbpTcam, Kind::kbpLsn}) checkBankRecords(kind);
  checkUdaBanks();
  checkDecisions();
  before_.clear();
  for (auto const& [key, grant] : agent->localStatus()->grant()) before_[key] = grant;
}

void SimulationChecks::grantPublished(TcamReqKey const& key) {
  TcamGrant const grant = theSwitch().grantStatus()->grant(key);
  checkHeldInFull(grant);
  checkWipedBefore(grant);
}

// A grant is published once the chips hold it: no batch of its key waits for the ring, and the
// ring refused no command of a batch that carried the grant. A failure is published without
// programming; what a withdrawal leaves on the chips is checked after each drain.
void SimulationChecks::checkHeldInFull(TcamGrant const& grant) {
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

void SimulationChecks::downloadTaken(std::string const& name, Cmdpipe::Coprocessor const& record,
                                     Mox::Ptr<TcamDownloadCmds> const& download) {
  if (record.valid() && download) {
    downloadedAt_[{name, record.coprocessorId(), record.genId()}].emplace_back(++moment_, download);
  }
}

// A coprocessor is published with a generation once the ring has run, since the coprocessor last
// changed, a download queued for that identifier and generation, and refused none of its commands
// nor those of its KBP batches.
void SimulationChecks::coprocessorPublished(Mox::Name const& name) {
  Cmdpipe::Coprocessor const published = theSwitch().tcamCoprocessor()->coprocessor(name);
  if (!running() || !published.valid()) return;
  auto const downloaded = downloadedAt_.find({name, published.coprocessorId(), published.genId()});
  bool const served =
      downloaded != downloadedAt_.end() &&
      std::ranges::any_of(downloaded->second, [&](auto const& taken) {
        return taken.first >= changedAt_[name] && !ringWatch_->refusedAny(*taken.second);
      });
  if (!served) {
    fail(Mox::concat("coprocessor ", name, " is published with generation ", published.genId(),
                     ", which no download has served"));
  }
}

// On each FAP, a bank is free exactly when no grant holds it and no refusal pinned it, and one
// grant holds it, but for a reserved bank that system databases share. The seven LSN banks are
// free, granted or carved into UDA banks for the KBP TCAM banks held or pinned there, and only one
// of these.
void SimulationChecks::checkBankRecords(Kind kind) {
  static constexpr ResourceType types[] = {ResourceType::aradTcam, ResourceType::kbpTcam,
                                           ResourceType::kbpLsn};
  LocalStatus const& status = *agent->localStatus();
  auto const records = status.resource(types[static_cast<unsigned>(kind)]);
  auto const kbpTcam =
      Mox::dynamicCast<Hardware::Kbp::TcamStatus const>(status.resource(ResourceType::kbpTcam));
  ResourceDir const& machines = *agentSm().resourceDir();
  Mox::Ptr<ResourceSm> const machine = machines.sm(types[static_cast<unsigned>(kind)]);
  Mox::Ptr<ResourceSm> const kbpMachine = machines.sm(ResourceType::kbpTcam);
  auto const carve = [&](BankMap& carved, unsigned bank) {
    KbpTcamUdaInfo const info = kbpTcam->udaInfo(Hardware::Kbp::TcamBank(static_cast<U8>(bank)));
    if (info == KbpTcamUdaInfo()) return false;
    for (U32 const uda : udaBanksOf(info)) {
      if (uda / lsnUdaBanks < Hardware::Kbp::LsnBank::numAllocatable)
        carved |= BankMap::of(uda / lsnUdaBanks);
    }
    return true;
  };
  for (auto const& [fapId, record] : records->fapResourceStatus()) {
    if (!fapId.isSupported()) continue;
    std::map<unsigned, Database> holder;
    BankMap const pinned = machine ? machine->pinnedBanks(fapId) : BankMap();
    BankMap held;
    BankMap carved;
    // A pinned KBP bank carves where its record is still its database's: the number may have gone
    // to another database on another FAP, whose record it is now.
    if (kind == Kind::kbpLsn && kbpMachine) {
      for (auto const& [key, banks] : kbpMachine->pinned()) {
        if (!covers(key, fapId)) continue;
        for (unsigned const bank : banks) {
          if (kbpTcam->udaInfo(Hardware::Kbp::TcamBank(static_cast<U8>(bank))).db() == key.db())
            carve(carved, bank);
        }
      }
    }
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
        if (!carve(carved, bank)) {
          fail(Mox::concat("KBP bank ", bank, " held on FAP ", fapId, " has no UDA bank"));
        }
      }
    }
    if (held.intersects(carved)) {
      fail(Mox::concat("LSN banks ", hex(held.value()), " granted on FAP ", fapId,
                       " meet the carved ones ", hex(carved.value())));
    }
    BankMap const free = allBanksOf(kind).without(held | carved | pinned);
    if (record->unallocatedBanks() != free) {
      fail(Mox::concat("FAP ", fapId, " has free banks ", hex(record->unallocatedBanks().value()),
                       " of kind ", static_cast<int>(kind), " where its grants leave ",
                       hex(free.value()), " (held ", hex(held.value()), ", carved ",
                       hex(carved.value()), ", pinned ", hex(pinned.value()), ")"));
    }
  }
}

void SimulationChecks::checkUdaBanks() {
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
void SimulationChecks::checkDecisions() {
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
    TcamRequest const request = clients_.clientRequest(grant.owner(), key);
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

// No reset touches a bank that a client keeps in use, knowing that its published grant holds it,
// and has filled.
void SimulationChecks::resetSeen(FapId fapId, AradBankMap banks) {
  for (unsigned const bank : banks) {
    unwiped_[fapId.value()].erase(bank);
    lastReset_[fapId.value()][bank] = cmdlets_;
  }
  for (auto const& [client, key] : clients_.sentRequests()) {
    TcamGrant const published = theSwitch().grantStatus()->grant(key);
    if (!covers(key, fapId) || published.owner() != client) continue;
    auto const kept = clients_.keptOnChip(clients_.clientRequest(client, key).requestId());
    if (!kept) continue;
    BankMap const filled = *kept & clients_.stillFilled(published);
    AradBankMap const wiped =
        banks & AradBankMap(static_cast<U16>(filled.value())) & published.allocation();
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
void SimulationChecks::cmdletSeen(FapId fapId, bool writesOwners) {
  ++cmdlets_;
  if (!running() || !agent->cmdRingConfig()) return;
  Cmdpipe::CmdRingConfig const& config = *agent->cmdRingConfig();
  BatchRun& run = batchRuns_[config.enqVersion() - config.cmdBatchCount()];
  run.end = cmdlets_;
  if (writesOwners) run.programmed.insert(fapId.value());
}

// Completions come in the order of the batches too, and the manager publishes each as it takes
// it: the one it takes now is the number completed less those still waiting.
SimulationChecks::BatchRun SimulationChecks::publishedBatchRun() {
  if (!running() || !agent->cmdRingStatus()) return {};
  Cmdpipe::CmdRingStatus const& status = *agent->cmdRingStatus();
  auto const run = batchRuns_.find(status.completedVersion() - status.cmdsCompletedCount());
  return run == batchRuns_.end() ? BatchRun() : run->second;
}

// A bank that a published grant held is reset before it is published under another key, or
// under the same key by a grant that does not keep it in use. A reserved bank that system
// databases share is the only exception. A reset counts from the run of the batch that programmed
// the holder's grant on: a batch can run before the completion of an earlier one publishes it.
void SimulationChecks::checkWipedBefore(TcamGrant const& grant) {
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
    noteHeld(fap(number), grant, clients_.filledBanks(grant.owner(), key), run.end);
  }
}

bool SimulationChecks::mayHoldUnwiped(Holder const& holder, TcamGrant const& grant,
                                      unsigned bank) const {
  if (mayShare(holder.key.db(), grant.tcamReqKey().db(), bank)) return true;
  if (holder.key != grant.tcamReqKey()) return false;
  // A failed decision leaves the key the banks it had.
  if (holder.requestId == grant.requestId() || grant.failed()) return true;
  auto const kept = clients_.keptOnChip(grant.requestId());
  return kept && kept->has(bank);
}

// The grant's client fills the banks that it knows its grant holds, on the chips that are there,
// and a reset that reached a bank after the grant's batch had run has wiped it already.
void SimulationChecks::noteHeld(FapId fapId, TcamGrant const& grant, BankMap banks, U64 run) {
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

void SimulationChecks::checkAllFree() {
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
