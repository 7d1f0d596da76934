#pragma once

#include "alloc/TcamRequestDirSm.h"
#include "mox/Dir.h"
#include "mox/HashMap.h"

namespace Hardware::Pelo::AradTcam {

// The intake of every client's request directory: one request-directory machine per client
// directory, under its name, and the key-version agreement on which they all hold their requests
// back. A directory that goes away keeps its machine, its requests and their grants, until it
// comes back: then what it no longer names is withdrawn. The start-up machine owns it.
class TcamRequestInputDirSm : public Mox::StateMachine {
 public:
  // Builds the machine with its constructor's inputs, then switches its notifications on.
  static Mox::Ptr<TcamRequestInputDirSm> TcamRequestInputDirSmIs(auto const&... inputs) {
    return Mox::startedMachine<TcamRequestInputDirSm>(inputs...);
  }
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamRequestInputDirSm>;
  using _Type = Mox::TypeOf<TcamRequestInputDirSm>;

  class MoxInputDir;
  using RequestDirSms = Mox::HashMap<Mox::String8, Mox::Ptr<TcamRequestDirSm>>;

  // Takes every client directory in before it returns.
  TcamRequestInputDirSm(Mox::Ptr<Mox::Dir const> const& inputDir,
                        Mox::Ptr<LocalConfig> const& localConfig,
                        Mox::Ptr<LocalStatus> const& localStatus);
  ~TcamRequestInputDirSm() override;

  Mox::Dir const* inputDir() const;
  // Another directory is taken in at once, as the reactor takes any new directory in; the first
  // one, and the removal, run no pass. The removal hands back the directory it watched.
  void inputDirIs(Mox::Ptr<Mox::Dir const> const& dir);
  void newInputDir(Mox::Ptr<Mox::Dir const> const& dir);
  Mox::Ptr<Mox::Dir const> inputDirDel();
  Mox::Name name() const;
  Mox::Ptr<LocalConfig> const& localConfig() const { return localConfig_; }
  Mox::Ptr<LocalStatus> const& localStatus() const { return localStatus_; }

  RequestDirSms const& tcamRequestDirSm() const { return tcamRequestDirSm_; }
  Mox::Ptr<TcamRequestDirSm> tcamRequestDirSm(Mox::String8 const& name) const {
    return tcamRequestDirSm_.get(name);
  }
  void tcamRequestDirSmIs(Mox::String8 const& name, Mox::Ptr<TcamRequestDirSm> const& machine);
  // Adds a machine under a name that holds none yet.
  Mox::Ptr<TcamRequestDirSm> newTcamRequestDirSm(Mox::String8 const& name,
                                                 Mox::Ptr<TcamRequestDirSm> const& machine);
  Mox::Ptr<TcamRequestDirSm> tcamRequestDirSmDel(Mox::String8 const& name) {
    return tcamRequestDirSm_.remove(name);
  }
  void tcamRequestDirSmDelAll() { tcamRequestDirSm_.clear(); }
  // Nobody watches the machines.
  void tcamRequestDirSmNotify(Mox::String8 const& /*name*/) const {}

  void handleInput();
  void handleInput(Mox::Name const& name);

  // False while some client directory states a key version other than the platform's.
  bool allRequestorReady() const;
  // Once every requestor agrees, each directory's machine takes its requests again: what a
  // hold-back kept waiting is taken.
  void handleEveryRequestIfReady();
  // Whether the machine's directory is the one that the input directory holds under its name: a
  // machine whose directory was removed, or replaced, takes nothing more. Without an input
  // directory every machine counts as present.
  bool isPresent(TcamRequestDirSm const& machine) const;
  // A key that its holder let go is offered to the other directories' machines, in the
  // collection's order, until one of them takes it.
  void handleFreedKey(TcamReqKey const& tcamReqKey);

 private:
  void startMachine(Mox::Ptr<TcamRequestDir const> const& dir);

  Mox::Watched<Mox::Dir const, MoxInputDir> inputDir_;
  Mox::Ptr<LocalConfig> localConfig_;
  Mox::Ptr<LocalStatus> localStatus_;
  RequestDirSms tcamRequestDirSm_;
};

Mox::Ptr<TcamRequestInputDirSm> tcamRequestInputDirSmFactory(
    Mox::Ptr<Mox::Dir const> const& inputDir, Mox::Ptr<LocalConfig> const& localConfig,
    Mox::Ptr<LocalStatus> const& localStatus);

}  // namespace Hardware::Pelo::AradTcam
