#pragma once

#include <memory>
#include <vector>

#include "cmdpipe/CmdRingConfigStatusPairs.h"
#include "cmdpipe/CmdpipeCmdRing.h"
#include "cmdpipe/CoprocessorStatus.h"
#include "mox/Clock.h"
#include "mox/Reflected.h"
#include "mox/StateMachine.h"

namespace Cmdpipe {

// Runs the batches of a ring's configurations through the ring and reports their completions.
//
// Each configuration's batches run in the order they were queued; the configurations take turns.
// Batches are taken up on turns of `runClock`, never inside the call that queues them, at most
// `batchesPerTurn` in one turn. A batch's commands are encoded into the ring one after another,
// a cmdlet for each chip type among the present FAPs of a command; a batch that does not fit goes
// through in pieces. A cmdlet that its command cannot fill, or that a chip refuses, is logged and
// counted in the batch's refusals, and the rest goes on. Completions are reported on the next turn
// of `reportClock`, in the paired statuses, one record for each batch.
//
// It also keeps `attachedCoprocessor` equal to `coprocessorStatus`, from its constructor on. The
// ring runs whether or not a coprocessor is attached.
class CmdRingSm : public Mox::StateMachine {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  class MoxCmdRingConfig;
  class MoxCoprocessorStatus;
  class MoxRunClock;
  class MoxReportClock;

  // The configurations served are those of `pairs` at this moment.
  CmdRingSm(Mox::Name name, Mox::Ptr<CmdRingConfigStatusPairs> const& pairs,
            Mox::Ptr<CoprocessorStatus const> const& coprocessorStatus,
            Mox::Ptr<CoprocessorStatus> const& attachedCoprocessor,
            Mox::Ptr<CmdpipeCmdRing> const& cmdRing, Mox::Ptr<Mox::Clock const> const& runClock,
            Mox::Ptr<Mox::Clock const> const& reportClock, U32 batchesPerTurn);
  ~CmdRingSm() override;

  Mox::Name const& name() const { return name_; }
  Mox::Ptr<CmdpipeCmdRing> const& cmdRing() const { return cmdRing_; }

  // For a tool that holds or steps a ring it did not make: the machine of that name that was made
  // last and still lives, or null; and a hold of every machine of that name, those made later too.
  static CmdRingSm* named(Mox::Name const& name);
  static void namedHoldIs(Mox::Name const& name, bool held);
  // Stands in for a command error: while set, the next batch that a machine of that name takes,
  // one made later too, reaches no chip, and the ring refuses every command of it. Taking it clears
  // the setting.
  static void namedRefusesNextBatchIs(Mox::Name const& name, bool refuses);

  // While held, the ring takes up no batch on its own; completions are still reported.
  bool held() const { return held_; }
  void holdIs(bool held);
  // Takes up the next queued batch now, held or not. False when none is queued.
  bool step();

 private:
  struct Completion {
    Mox::Ptr<CmdRingConfig> config;
    Mox::Ptr<CmdsStatus> record;
  };
  // A cmdlet in the ring that the chips have not yet taken.
  struct Sent {
    U32 offset;
    Mox::Ptr<SchanCmd> cmd;
    Fapmask fapmask;
    U32 answerWords;
  };
  using ConfigInput = Mox::Watched<CmdRingConfig, MoxCmdRingConfig>;

  void handleCmdBatch();
  void handleCoprocessor(Mox::Name const& name);
  void handleCoprocessor();
  void handleRunClock();
  void handleReportClock();

  void wake();
  bool runNext();
  void runBatch(Mox::Ptr<CmdRingConfig> const& config, Mox::Ptr<SchanCmds> const& batch);
  void runCmdlet(Mox::Ptr<SchanCmd> const& cmd, FapmaskType const& faps, SchanCmds& batch);
  CmdpipeCmdRing::Entry place(Fapmask const& faps, U32 cmdletWords, U32 answerWords,
                              SchanCmds& batch);
  void handOver(SchanCmds& batch);
  void refuse(SchanCmds& batch, Fapmask const& faps, Mox::String8 const& what);

  Mox::Name name_;
  Mox::Ptr<CmdRingConfigStatusPairs> pairs_;
  Mox::Ptr<CoprocessorStatus> attachedCoprocessor_;
  Mox::Ptr<CmdpipeCmdRing> cmdRing_;
  U32 batchesPerTurn_;
  bool held_ = false;
  bool running_ = false;  // a batch
  std::size_t nextConfig_ = 0;
  std::vector<Sent> sent_;
  Fapmask reached_;  // by the batch that runs
  std::vector<Completion> unreported_;
  std::vector<std::unique_ptr<ConfigInput>> configs_;
  Mox::Watched<CoprocessorStatus const, MoxCoprocessorStatus> coprocessorStatus_;
  Mox::Watched<Mox::Clock const, MoxRunClock> runClock_;
  Mox::Watched<Mox::Clock const, MoxReportClock> reportClock_;
};

Mox::Ptr<CmdRingSm> cmdRingSmFactory(Mox::Name const& name,
                                     Mox::Ptr<CmdRingConfigStatusPairs> const& pairs,
                                     Mox::Ptr<CoprocessorStatus const> const& coprocessorStatus,
                                     Mox::Ptr<CoprocessorStatus> const& attachedCoprocessor,
                                     Mox::Ptr<CmdpipeCmdRing> const& cmdRing,
                                     Mox::Ptr<Mox::Clock const> const& runClock,
                                     Mox::Ptr<Mox::Clock const> const& reportClock,
                                     U32 batchesPerTurn);

}  // namespace Cmdpipe
