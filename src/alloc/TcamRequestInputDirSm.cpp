/*
 * Starts a machine for each client request directory found in the input directory and files it
 * under the directory's name. Notifications lead to one of two passes: the full one goes over all
 * entries, the named one looks at a single entry and either starts its machine or reports its
 * directory gone. The machines share the local configuration and status handed in here. Agreement
 * on the key version is not stored but worked out from the directories each time it is asked for.
 */
#include "alloc/TcamRequestInputDirSm.h"

#include "alloc/PeloTcamAgentUnit.h"

namespace Hardware::Pelo::AradTcam {

class TcamRequestInputDirSm::MoxInputDir
    : public Mox::Reactor<TcamRequestInputDirSm, Mox::Dir::NotifieeConst> {
  void onEntityPtr(Mox::Name const& name) override {
    // The explicit argument type selects the overload for one entry; the two notifications below
    // carry no name and take the full pass.
    forward<Mox::Name const&>(&TcamRequestInputDirSm::handleInput, name);
  }
  void onEntityPtrmoxImmediate() override { forward(&TcamRequestInputDirSm::handleInput); }
  void onAttach() override { forward(&TcamRequestInputDirSm::handleInput); }
};

TcamRequestInputDirSm::TcamRequestInputDirSm(Mox::Ptr<Mox::Dir const> const& inputDir,
                                             Mox::Ptr<LocalConfig> const& localConfig,
                                             Mox::Ptr<LocalStatus> const& localStatus)
    : inputDir_(*this, inputDir), localConfig_(localConfig), localStatus_(localStatus) {
  handleInput();
}

TcamRequestInputDirSm::~TcamRequestInputDirSm() {
  moxDoZombieReactors(true);
  // The machines were given a pointer to this object, so the collection lets them go while its
  // members still exist.
  tcamRequestDirSm_.clear();
}

Mox::Ptr<TcamRequestInputDirSm> tcamRequestInputDirSmFactory(
    Mox::Ptr<Mox::Dir const> const& inputDir, Mox::Ptr<LocalConfig> const& localConfig,
    Mox::Ptr<LocalStatus> const& localStatus) {
  return TcamRequestInputDirSm::TcamRequestInputDirSmIs(inputDir, localConfig, localStatus);
}

Mox::Dir const* TcamRequestInputDirSm::inputDir() const { return inputDir_.get(); }

void TcamRequestInputDirSm::inputDirIs(Mox::Ptr<Mox::Dir const> const& dir) { inputDir_.set(dir); }

void TcamRequestInputDirSm::newInputDir(Mox::Ptr<Mox::Dir const> const& dir) {
  inputDir_.create(dir);
}

Mox::Ptr<Mox::Dir const> TcamRequestInputDirSm::inputDirDel() { return inputDir_.remove(); }

Mox::Name TcamRequestInputDirSm::name() const {
  return inputDir() ? inputDir()->name() : Mox::Name();
}

void TcamRequestInputDirSm::tcamRequestDirSmIs(Mox::String8 const& name,
                                               Mox::Ptr<TcamRequestDirSm> const& machine) {
  // Null means removal, and newTcamRequestDirSm refuses null, so the loops over the collection can
  // call each machine unchecked.
  if (!machine) {
    tcamRequestDirSm_.remove(name);
    return;
  }
  tcamRequestDirSm_.put(name, machine);
}

Mox::Ptr<TcamRequestDirSm> TcamRequestInputDirSm::newTcamRequestDirSm(
    Mox::String8 const& name, Mox::Ptr<TcamRequestDirSm> const& machine) {
  MOX_ASSERT(machine && !tcamRequestDirSm_.contains(name));
  tcamRequestDirSm_.put(name, machine);
  return machine;
}

void TcamRequestInputDirSm::handleInput() {
  Mox::Ptr<TcamRequestInputDirSm> const self = this;
  MOX_TRACE(8, "TcamRequestInputDirSm::", "handleInput");
  if (!inputDir()) return;
  // The pass only starts machines: one whose name has no entry here stays as it is.
  for (auto const& [name, entity] : inputDir()->entityPtr()) {
    auto const dir = Mox::dynamicCast<TcamRequestDir const>(Mox::Ptr<Mox::Entity const>(entity));
    if (!dir) continue;
    MOX_TRACE(8, "TcamRequestDir: ", dir->name());
    startMachine(dir);
  }
}

// A directory that goes away keeps its machine, its requests and their grants. It may have been
// the one whose key version held every request back.
void TcamRequestInputDirSm::handleInput(Mox::Name const& name) {
  Mox::Ptr<TcamRequestInputDirSm> const self = this;
  MOX_TRACE(8, "TcamRequestInputDirSm::", "handleInput", " name=", name);
  Mox::Ptr<Mox::Entity> const entity = inputDir() ? inputDir()->entity(name) : nullptr;
  if (!entity) {
    MOX_TRACE(0, "Delete for TcamRequestDir ", name);
    // An entry of another type gets no machine from either pass, so there may be none to tell.
    if (Mox::Ptr<TcamRequestDirSm> const machine = tcamRequestDirSm(Mox::String8(name))) {
      machine->directoryGone();
    }
    // The removed directory no longer counts: if it alone disagreed on the version, the remaining
    // ones now agree and their waiting requests are taken.
    handleEveryRequestIfReady();
    return;
  }
  auto const dir = Mox::dynamicCast<TcamRequestDir const>(Mox::Ptr<Mox::Entity const>(entity));
  if (!dir) return;
  MOX_TRACE(0, "Starting Sm for TcamRequestDir ", dir->name());
  startMachine(dir);
}

// The new machine takes its requests before it replaces the former one.
void TcamRequestInputDirSm::startMachine(Mox::Ptr<TcamRequestDir const> const& dir) {
  Mox::Ptr<TcamRequestDirSm> const machine =
      tcamRequestDirSmFactory(dir, localConfig_, localStatus_, this);
  tcamRequestDirSmIs(dir->name(), machine);
}

void TcamRequestInputDirSm::handleEveryRequestIfReady() {
  Mox::Ptr<TcamRequestInputDirSm> const self = this;
  if (!allRequestorReady()) return;
  for (auto const& [dirName, machine] : tcamRequestDirSm_) machine->handleTcamRequest();
}

bool TcamRequestInputDirSm::isPresent(TcamRequestDirSm const& machine) const {
  if (!inputDir()) return true;
  TcamRequestDir const* const dir = machine.tcamRequestDir();
  // Compares the objects, not just the names: once a directory is replaced under the same name, a
  // machine that still points to the old one is not present.
  return dir && inputDir()->entity(dir->name()).get() == dir;
}

// The first machine that takes the key holds it, and the others' requests for it would only be
// refused and counted; a machine whose directory is gone takes nothing.
void TcamRequestInputDirSm::handleFreedKey(TcamReqKey const& tcamReqKey) {
  Mox::Ptr<TcamRequestInputDirSm> const self = this;
  MOX_TRACE(8, "TcamRequestInputDirSm::", "handleFreedKey", " db=", tcamReqKey.db(),
            " fapId=", tcamReqKey.fapId());
  for (auto const& [dirName, machine] : tcamRequestDirSm_) {
    // Asked again before each machine, since the previous one may have taken the key: if the
    // second of three takes it, the third is not asked.
    if (localConfig_->request().contains(tcamReqKey)) return;
    machine->handleFreedKey(tcamReqKey);
  }
}

bool TcamRequestInputDirSm::allRequestorReady() const {
  MOX_TRACE(8, "TcamRequestInputDirSm::", "allRequestorReady");
  if (!inputDir()) return true;
  OlmTcam::TcamKeyVersion const current = localStatus_->hwPeloStatus()->tcamKeyVersion();
  for (auto const& [name, entity] : inputDir()->entityPtr()) {
    auto const dir = Mox::dynamicCast<TcamRequestDir const>(Mox::Ptr<Mox::Entity const>(entity));
    // One disagreeing directory holds all of them back; an input directory without request
    // directories counts as ready.
    if (dir && !dir->tcamKeyVersion().agreesWith(current)) return false;
  }
  return true;
}

}  // namespace Hardware::Pelo::AradTcam
