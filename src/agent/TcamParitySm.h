#pragma once

#include <optional>
#include <vector>

#include "agent/CurrentBank.h"
#include "cmdpipe/CmdRingConfig.h"
#include "cmdpipe/CmdRingStatus.h"
#include "cmdpipe/CoprocessorStatus.h"
#include "mox/Clock.h"
#include "mox/HashMap.h"
#include "mox/StateMachine.h"
#include "pelo/Status.h"
#include "types/LocalStatus.h"

namespace Hardware::Pelo::AradTcam {

// The periodic parity scan of the on-chip TCAM banks. While the TCAM coprocessor status holds a
// coprocessor, each tick selects on every FAP of its fapmask the next scannable bank after the one
// selected last, and has the FAP's TCAM manager scan it; ticks come so often that every scannable
// bank of the fullest FAP is scanned once per scan interval. The start-up machine owns it.
class TcamParitySm : public Mox::StateMachine {
 public:
  // Builds the machine with its constructor's inputs, then switches its notifications on.
  static Mox::Ptr<TcamParitySm> TcamParitySmIs(auto const&... inputs) {
    return Mox::startedMachine<TcamParitySm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamParitySm>;
  using _Type = Mox::TypeOf<TcamParitySm>;

  class MoxTcamCoprocessor;
  class MoxClock;
  using CurrentBanks = Mox::HashMap<FapId, CurrentBank>;

  // One FAP's bank of a tick.
  struct Scan {
    FapId fapId;
    U8 bank;

    bool operator==(Scan const&) const = default;
  };

  TcamParitySm(Mox::Ptr<LocalStatus const> const& localStatus,
               Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
               Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
               Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& tcamCoprocessor,
               Mox::Ptr<Status const> const& hwPeloStatus, Mox::Ptr<Mox::Clock const> const& clock);
  ~TcamParitySm() override;

  Mox::Ptr<LocalStatus const> const& localStatus() const { return localStatus_; }
  Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig() const { return cmdRingConfig_; }
  Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus() const { return cmdRingStatus_; }
  Cmdpipe::CoprocessorStatus const* tcamCoprocessor() const;
  void tcamCoprocessorIs(Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status);
  Mox::Ptr<Cmdpipe::CoprocessorStatus const> tcamCoprocessorDel();
  Mox::Ptr<Status const> const& hwPeloStatus() const { return hwPeloStatus_; }
  Mox::Clock const* clock() const;
  void clockIs(Mox::Ptr<Mox::Clock const> const& clock);
  Mox::Ptr<Mox::Clock const> clockDel();
  // Each makes the first reactor on its input, which runs no handler.
  void newTcamCoprocessor(Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& status);
  void newClock(Mox::Ptr<Mox::Clock const> const& clock);

  // The default value for a FAP not yet scanned.
  CurrentBanks const& currentBank() const { return currentBank_; }
  CurrentBank currentBank(FapId fapId) const { return currentBank_.get(fapId); }
  void currentBankIs(CurrentBank const& current) { currentBank_.put(current.fapId(), current); }
  // Adds the bank of a FAP that has none yet.
  void newCurrentBank(CurrentBank const& current);
  CurrentBank currentBankDel(FapId fapId) { return currentBank_.remove(fapId); }
  void currentBankDelAll() { currentBank_.clear(); }

  Mox::Seconds scanInterval() const { return scanInterval_; }
  // Refuses, with RangeException, an interval that is not finite or is under a microsecond.
  void scanIntervalIs(Mox::Seconds interval);
  bool initialized() const { return initialized_; }
  void initializedIs(bool initialized) { initialized_ = initialized; }

  // The next tick's time; never while the scan is off or there is no clock.
  Mox::Seconds scanTime() const;

  // Database 2 is scanned only on FAPs of type 3.
  bool isParityScanAllowed(Database db, FapType fapType) const;

  // The banks of a FAP that a tick may select.
  AradBankMap scannableBanks(FapId fapId) const;

  void handleInitialized();
  void handleCoprocessor(Mox::Name const& cop);
  void handleCoprocessor();
  void handleClock();

  // What the last tick selected.
  std::vector<Scan> const& lastScans() const { return lastScans_; }

 private:
  std::optional<U8> nextBank(FapId fapId, AradBankMap scannable) const;
  void scanTimeIs(Mox::Seconds time);

  Mox::Ptr<LocalStatus const> localStatus_;
  Mox::Ptr<Cmdpipe::CmdRingConfig> cmdRingConfig_;
  Mox::Ptr<Cmdpipe::CmdRingStatus> cmdRingStatus_;
  Mox::Watched<Cmdpipe::CoprocessorStatus const, MoxTcamCoprocessor> tcamCoprocessor_;
  Mox::Ptr<Status const> hwPeloStatus_;
  Mox::Watched<Mox::Clock const, MoxClock> clock_;
  CurrentBanks currentBank_;
  Mox::Seconds scanInterval_ = 30.0;
  bool initialized_ = false;
  std::vector<Scan> lastScans_;
};

Mox::Ptr<TcamParitySm> tcamParitySmFactory(
    Mox::Ptr<LocalStatus const> const& localStatus,
    Mox::Ptr<Cmdpipe::CmdRingConfig> const& cmdRingConfig,
    Mox::Ptr<Cmdpipe::CmdRingStatus> const& cmdRingStatus,
    Mox::Ptr<Cmdpipe::CoprocessorStatus const> const& tcamCoprocessor,
    Mox::Ptr<Status const> const& hwPeloStatus, Mox::Ptr<Mox::Clock const> const& clock);

}  // namespace Hardware::Pelo::AradTcam
