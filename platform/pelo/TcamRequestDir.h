#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/TcamRequest.h"

namespace Hardware::Pelo::AradTcam {

// The requests of one client, which writes it. The entity's name is the client's.
class TcamRequestDir : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId requestAttr = 258;
  static constexpr Mox::AttributeId tcamKeyVersionAttr = 259;

  class NotifieeConst : public Mox::Observer<TcamRequestDir> {
   public:
    virtual void onRequest(TcamReqKey const&) {}
    virtual void onRequestmoxImmediate() {}
    virtual void onRequest() {}
    virtual void onTcamKeyVersion() {}
  };
  using Requests = Mox::Collection<TcamReqKey, TcamRequest>;

  using Entity::Entity;

  Requests const& request() const { return request_; }
  TcamRequest request(TcamReqKey const& key) const { return request_.get(key); }
  void requestIs(TcamRequest const& request) { request_.put(request.tcamReqKey(), request); }
  TcamRequest requestDel(TcamReqKey const& key) { return request_.remove(key); }

  OlmTcam::TcamKeyVersion tcamKeyVersion() const { return tcamKeyVersion_; }
  void tcamKeyVersionIs(OlmTcam::TcamKeyVersion version) {
    update(tcamKeyVersion_, version, tcamKeyVersionAttr, &NotifieeConst::onTcamKeyVersion);
  }

 private:
  Requests request_{*this, requestAttr, &NotifieeConst::onRequest};
  OlmTcam::TcamKeyVersion tcamKeyVersion_ = OlmTcam::TcamKeyVersion::unstated();
};

}  // namespace Hardware::Pelo::AradTcam
