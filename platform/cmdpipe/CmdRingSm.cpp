#include "cmdpipe/CmdRingSm.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "mox/Concat.h"
#include "mox/Exception.h"

namespace Cmdpipe {
namespace {

using Hardware::Pelo::FapId;

// The chips of this platform have one core each, as far as a cmdlet is concerned.
constexpr U8 coreId = 0;

std::map<Mox::Name, CmdRingSm*>& machinesByName() {
  static std::map<Mox::Name, CmdRingSm*> machines;
  return machines;
}

std::set<Mox::Name>& heldNames() {
  static std::set<Mox::Name> names;
  return names;
}

std::set<Mox::Name>& refusingNames() {
  static std::set<Mox::Name> names;
  return names;
}

// Raises a flag for as long as it lives.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  Raised(Raised const&) = delete;
  Raised& operator=(Raised const&) = delete;
  ~Raised() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

class CmdRingSm::MoxCmdRingConfig : public Mox::Reactor<CmdRingSm, CmdRingConfig::Notifiee> {
  void onCmdBatch() override { forward(&CmdRingSm::handleCmdBatch); }
};

class CmdRingSm::MoxCoprocessorStatus
    : public Mox::Reactor<CmdRingSm, CoprocessorStatus::NotifieeConst> {
  void onAttach() override { forward(&CmdRingSm::handleCoprocessor); }
  void onCoprocessor(Mox::Name const& name) override {
    forward(&CmdRingSm::handleCoprocessor, name);
  }
  void onCoprocessormoxImmediate() override { forward(&CmdRingSm::handleCoprocessor); }
};

class CmdRingSm::MoxRunClock : public Mox::Reactor<CmdRingSm, Mox::Clock::NotifieeConst> {
  void onTime() override { forward(&CmdRingSm::handleRunClock); }
};

class CmdRingSm::MoxReportClock : public Mox::Reactor<CmdRingSm, Mox::Clock::NotifieeConst> {
  void onTime() override { forward(&CmdRingSm::handleReportClock); }
};

CmdRingSm::CmdRingSm(Mox::Name name, Mox::Ptr<CmdRingConfigStatusPairs> const& pairs,
                     Mox::Ptr<CoprocessorStatus const> const& coprocessorStatus,
                     Mox::Ptr<CoprocessorStatus> const& attachedCoprocessor,
                     Mox::Ptr<CmdpipeCmdRing> const& cmdRing,
                     Mox::Ptr<Mox::Clock const> const& runClock,
                     Mox::Ptr<Mox::Clock const> const& reportClock, U32 batchesPerTurn)
    : name_(std::move(name)),
      pairs_(pairs),
      attachedCoprocessor_(attachedCoprocessor),
      cmdRing_(cmdRing),
      batchesPerTurn_(batchesPerTurn),
      held_(heldNames().contains(name_)),
      coprocessorStatus_(*this, coprocessorStatus),
      runClock_(*this, runClock),
      reportClock_(*this, reportClock) {
  MOX_ASSERT(pairs && cmdRing && runClock && reportClock && batchesPerTurn > 0);
  for (Mox::Ptr<CmdRingConfig> const& config : pairs->config()) {
    configs_.push_back(std::make_unique<ConfigInput>(*this, config));
  }
  runClock_.reactor()->timeMinIs(Mox::never);
  reportClock_.reactor()->timeMinIs(Mox::never);
  handleCoprocessor();
  wake();
  machinesByName()[name_] = this;
}

CmdRingSm::~CmdRingSm() {
  auto const entry = machinesByName().find(name_);
  if (entry != machinesByName().end() && entry->second == this) machinesByName().erase(entry);
}

CmdRingSm* CmdRingSm::named(Mox::Name const& name) {
  auto const entry = machinesByName().find(name);
  return entry == machinesByName().end() ? nullptr : entry->second;
}

void CmdRingSm::namedHoldIs(Mox::Name const& name, bool held) {
  if (held) {
    heldNames().insert(name);
  } else {
    heldNames().erase(name);
  }
  if (CmdRingSm* const machine = named(name)) machine->holdIs(held);
}

void CmdRingSm::namedRefusesNextBatchIs(Mox::Name const& name, bool refuses) {
  if (refuses) {
    refusingNames().insert(name);
  } else {
    refusingNames().erase(name);
  }
}

void CmdRingSm::holdIs(bool held) {
  held_ = held;
  wake();
}

bool CmdRingSm::step() {
  bool const ran = runNext();
  wake();
  return ran;
}

void CmdRingSm::handleCmdBatch() { wake(); }

void CmdRingSm::handleCoprocessor(Mox::Name const& name) {
  if (!attachedCoprocessor_) return;
  CoprocessorStatus const* const source = coprocessorStatus_.get();
  if (source && source->coprocessor().contains(name)) {
    attachedCoprocessor_->coprocessorIs(name, source->coprocessor(name));
  } else {
    attachedCoprocessor_->coprocessorDel(name);
  }
}

void CmdRingSm::handleCoprocessor() {
  if (!attachedCoprocessor_) return;
  CoprocessorStatus const* const source = coprocessorStatus_.get();
  for (auto const& [name, coprocessor] : attachedCoprocessor_->coprocessor()) {
    bool const stillThere = source && source->coprocessor().contains(name);
    if (!stillThere) attachedCoprocessor_->coprocessorDel(name);
  }
  if (!source) return;
  for (auto const& [name, coprocessor] : source->coprocessor()) {
    attachedCoprocessor_->coprocessorIs(name, coprocessor);
  }
}

void CmdRingSm::handleRunClock() {
  U32 taken = 0;
  while (taken < batchesPerTurn_ && !held_ && runNext()) ++taken;
  wake();
}

// Every record is in before any version moves, and each status's version moves once.
void CmdRingSm::handleReportClock() {
  std::vector<std::pair<Mox::Ptr<CmdRingStatus>, U64>> reported;
  for (Completion const& completion : std::exchange(unreported_, {})) {
    Mox::Ptr<CmdRingStatus> const status = pairs_->status(*completion.config);
    if (!status) continue;
    status->cmdsCompletedEnq(completion.record);
    auto const known = std::find_if(reported.begin(), reported.end(),
                                    [&status](auto const& entry) { return entry.first == status; });
    if (known == reported.end()) {
      reported.emplace_back(status, 1);
    } else {
      ++known->second;
    }
  }
  for (auto const& [status, batches] : reported) {
    status->completedVersionIs(status->completedVersion() + batches);
  }
}

// Arms the turns that are due: one to report while a completion waits, and then, so that the
// report comes first, one to run batches while any is queued and the ring is not held.
void CmdRingSm::wake() {
  if (running_) return;  // what the running batch changes waits for the end of it
  if (!unreported_.empty() && !reportClock_.reactor()->armed()) {
    reportClock_.reactor()->timeMinIs(reportClock_->now());
  }
  bool const queued = std::any_of(configs_.begin(), configs_.end(), [](auto const& config) {
    return config->get() && config->get()->cmdBatchCount() > 0;
  });
  if (queued && !held_ && !runClock_.reactor()->armed()) {
    runClock_.reactor()->timeMinIs(runClock_->now());
  }
}

bool CmdRingSm::runNext() {
  for (std::size_t tried = 0; tried < configs_.size(); ++tried) {
    Mox::Ptr<CmdRingConfig> const config = configs_[nextConfig_]->get();
    nextConfig_ = (nextConfig_ + 1) % configs_.size();
    if (!config) continue;
    Raised const running(running_);
    if (Mox::Ptr<SchanCmds> const batch = config->cmdBatchDeq()) {
      runBatch(config, batch);
      return true;
    }
  }
  return false;
}

void CmdRingSm::runBatch(Mox::Ptr<CmdRingConfig> const& config, Mox::Ptr<SchanCmds> const& batch) {
  reached_ = {};
  bool const refusing = refusingNames().erase(name_) != 0;
  for (auto const& [sequence, cmd] : batch->cmd()) {
    FapmaskTypes types;
    try {
      if (refusing) throw Mox::Exception("the ring refuses the whole batch");
      types = cmd->fapMaskTypesList();
    } catch (...) {
      refuse(*batch, cmd->fapmask(), Mox::concat("command ", sequence));
      continue;
    }
    for (FapmaskType const& faps : types) runCmdlet(cmd, faps, *batch);
  }
  handOver(*batch);
  Mox::Ptr<CmdsStatus> const record = Mox::make<CmdsStatus>(reached_);
  record->cmdBatchEnq(batch);
  unreported_.push_back({config, record});
}

void CmdRingSm::runCmdlet(Mox::Ptr<SchanCmd> const& cmd, FapmaskType const& faps,
                          SchanCmds& batch) {
  try {
    U32 const cmdletWords = cmd->dwc_write();
    U32 const answerWords = cmd->dwc_read();
    MOX_ASSERT(cmdletWords > 0);
    MOX_ASSERT(cmdRing_->fits(faps.fapmask, cmdletWords, answerWords));
    CmdpipeCmdRing::Entry const entry = place(faps.fapmask, cmdletWords, answerWords, batch);
    cmd->fillSchanCmdlet(entry.cmdlet, faps.chipType, coreId);
    cmdRing_->entryKeep();
    sent_.push_back({entry.offset, cmd, faps.fapmask, answerWords});
  } catch (...) {
    refuse(batch, faps.fapmask, "a cmdlet");
  }
}

// Room for the entry: the chips take what is in the ring until there is some.
CmdpipeCmdRing::Entry CmdRingSm::place(Fapmask const& faps, U32 cmdletWords, U32 answerWords,
                                       SchanCmds& batch) {
  for (;;) {
    if (auto const entry = cmdRing_->entryNew(faps, cmdletWords, answerWords)) return *entry;
    handOver(batch);
  }
}

// Moves the head, so that the chips take every cmdlet sent, and gives each command its answers.
void CmdRingSm::handOver(SchanCmds& batch) {
  cmdRing_->headIs(cmdRing_->end());
  for (Sent const& sent : std::exchange(sent_, {})) {
    Fapmask const refused = cmdRing_->refusedBy(sent.offset);
    batch.refusals_ += refused.fapIds();
    reached_ |= sent.fapmask.without(refused);
    if (sent.answerWords == 0) continue;
    U32 index = 0;
    for (FapId const fap : sent.fapmask) {
      if (!refused.contains(fap)) {
        try {
          sent.cmd->readRespFromBuf(fap, cmdRing_->answer(sent.offset, index));
        } catch (...) {
          refuse(batch, Cmdpipe::Fapmask(fap), "the answer to a cmdlet");
        }
      }
      ++index;
    }
  }
}

// Runs inside the handler of what the command threw.
void CmdRingSm::refuse(SchanCmds& batch, Fapmask const& faps, Mox::String8 const& what) {
  batch.refusals_ += faps.fapIds();
  Mox::reportSwallowedException(
      Mox::concat(what, " for FAPs ", faps, " on ring ", cmdRing_->name()));
}

Mox::Ptr<CmdRingSm> cmdRingSmFactory(Mox::Name const& name,
                                     Mox::Ptr<CmdRingConfigStatusPairs> const& pairs,
                                     Mox::Ptr<CoprocessorStatus const> const& coprocessorStatus,
                                     Mox::Ptr<CoprocessorStatus> const& attachedCoprocessor,
                                     Mox::Ptr<CmdpipeCmdRing> const& cmdRing,
                                     Mox::Ptr<Mox::Clock const> const& runClock,
                                     Mox::Ptr<Mox::Clock const> const& reportClock,
                                     U32 batchesPerTurn) {
  return Mox::make<CmdRingSm>(name, pairs, coprocessorStatus, attachedCoprocessor, cmdRing,
                              runClock, reportClock, batchesPerTurn);
}

}  // namespace Cmdpipe
