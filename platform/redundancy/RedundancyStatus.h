#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Enum.h"
#include "mox/Reflected.h"

namespace Redundancy {

using Mox::operator<<;

// The numbers are the redundancy service's. Only those that agents act on have names.
enum class RedundancyMode : U32 {
  none = 0,
  switchover = 4,  // this supervisor is taking over from its peer
  active = 5,      // this supervisor runs the system
};

enum class RedundancyProtocol : U32 {
  none = 0,
  staged = 3,  // a switchover passes through named stages, each reported complete in turn
};

// The redundancy state of this supervisor, which the redundancy service publishes and agents only
// read. A switchover stage is true once it is complete; a stage not yet reached is absent.
class RedundancyStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId protocolAttr = 258;
  static constexpr Mox::AttributeId modeAttr = 259;
  static constexpr Mox::AttributeId switchoverStageAttr = 260;

  class NotifieeConst : public Mox::Observer<RedundancyStatus> {
   public:
    virtual void onProtocol() {}
    virtual void onMode() {}
    virtual void onSwitchoverStage(Mox::String8 const& /*stage*/) {}
    virtual void onSwitchoverStagemoxImmediate() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using SwitchoverStages = Mox::Collection<Mox::String8, bool>;

  using Entity::Entity;

  RedundancyProtocol protocol() const { return protocol_; }
  void protocolIs(RedundancyProtocol protocol) {
    update(protocol_, protocol, protocolAttr, &NotifieeConst::onProtocol);
  }

  RedundancyMode mode() const { return mode_; }
  void modeIs(RedundancyMode mode) { update(mode_, mode, modeAttr, &NotifieeConst::onMode); }

  bool switchoverStage(Mox::String8 const& stage) const { return switchoverStage_.get(stage); }
  void switchoverStageIs(Mox::String8 const& stage, bool complete) {
    switchoverStage_.put(stage, complete);
  }

 private:
  RedundancyProtocol protocol_ = RedundancyProtocol::none;
  RedundancyMode mode_ = RedundancyMode::none;
  SwitchoverStages switchoverStage_{*this, switchoverStageAttr, &NotifieeConst::onSwitchoverStage};
};

}  // namespace Redundancy
