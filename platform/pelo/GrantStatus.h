#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/KbpTcamUdaInfo.h"
#include "pelo/TcamGrant.h"

namespace Hardware::Pelo::AradTcam {

// What the agent publishes and the clients read. It lives in the state database, so it is also all
// that a restarted agent knows of its earlier decisions.
class GrantStatus : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId grantAttr = 258;
  static constexpr Mox::AttributeId udaInfoAttr = 259;

  class NotifieeConst : public Mox::Observer<GrantStatus> {
   public:
    virtual void onGrant(TcamReqKey const&) {}
    virtual void onUdaInfo(Kbp::TcamBank) {}
  };
  using Grants = Mox::Collection<TcamReqKey, TcamGrant>;
  using UdaInfos = Mox::Collection<Kbp::TcamBank, KbpTcamUdaInfo>;

  using Entity::Entity;

  Grants const& grant() const { return grant_; }
  TcamGrant grant(TcamReqKey const& key) const { return grant_.get(key); }
  void grantIs(TcamGrant const& grant) { grant_.put(grant.tcamReqKey(), grant); }
  TcamGrant grantDel(TcamReqKey const& key) { return grant_.remove(key); }

  UdaInfos const& udaInfo() const { return udaInfo_; }
  KbpTcamUdaInfo udaInfo(Kbp::TcamBank bank) const { return udaInfo_.get(bank); }
  void udaInfoIs(KbpTcamUdaInfo const& info) { udaInfo_.put(info.tcam(), info); }
  KbpTcamUdaInfo udaInfoDel(Kbp::TcamBank bank) { return udaInfo_.remove(bank); }

 private:
  Grants grant_{*this, grantAttr, &NotifieeConst::onGrant};
  UdaInfos udaInfo_{*this, udaInfoAttr, &NotifieeConst::onUdaInfo};
};

}  // namespace Hardware::Pelo::AradTcam
