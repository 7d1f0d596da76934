#pragma once

#include "cmdpipe/Coprocessor.h"
#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"

namespace Cmdpipe {

// Coprocessors by name: those of a cell as the platform publishes them, those attached to a ring,
// or those that an agent has finished with.
class CoprocessorStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId coprocessorAttr = 258;

  class NotifieeConst : public Mox::Observer<CoprocessorStatus> {
   public:
    virtual void onCoprocessor(Mox::Name const&) {}
    virtual void onCoprocessormoxImmediate() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using Coprocessors = Mox::Collection<Mox::Name, Coprocessor>;

  using Entity::Entity;

  // A walk goes on past a coprocessor removed at its iterator.
  Coprocessors const& coprocessor() const { return coprocessor_; }
  Coprocessor coprocessor(Mox::Name const& name) const { return coprocessor_.get(name); }
  void coprocessorIs(Mox::Name const& name, Coprocessor const& coprocessor) {
    coprocessor_.put(name, coprocessor);
  }
  Coprocessor coprocessorDel(Mox::Name const& name) { return coprocessor_.remove(name); }
  Coprocessor coprocessorDel(Coprocessors::IteratorConst const& at) {
    return coprocessor_.remove(at);
  }

  // The FAPs of all its coprocessors.
  Fapmask fapmask() const {
    Fapmask faps;
    for (auto const& [name, coprocessor] : coprocessor_) faps |= coprocessor.fapmask();
    return faps;
  }

 private:
  Coprocessors coprocessor_{*this, coprocessorAttr, &NotifieeConst::onCoprocessor};
};

}  // namespace Cmdpipe
