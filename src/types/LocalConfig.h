/*
 * Keeps requests in one keyed collection inside an entity, and hands each read, write, removal and
 * notification straight to that collection. A request is filed under the key that it carries, so
 * the key and the stored value cannot disagree. Observers derive from the notifiee class and
 * override only the hooks they need, as each has an empty body.
 */
#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "types/LocalTcamRequest.h"

namespace Hardware::Pelo::AradTcam {

// Every request that the agent has accepted. The agent owns it; the request intake writes it and
// the allocation machine watches it.
class LocalConfig : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LocalConfig>;
  using _Type = Mox::TypeOf<LocalConfig>;

  // Reflection registers this attribute under the same number in PeloTcamAgentTypes.cpp, so the
  // two must change together.
  static constexpr Mox::AttributeId requestAttr = 258;

  class NotifieeConst : public Mox::Observer<LocalConfig> {
   public:
    virtual void onRequest(TcamReqKey const&) {}
    virtual void onRequestmoxImmediate() {}
    virtual void onRequest() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using Requests = Mox::Collection<TcamReqKey, LocalTcamRequest>;
  using MoxRequest = Requests::Member;

  explicit LocalConfig(Mox::Name const& name) : Entity(name) {}

  Requests const& request() const { return request_; }
  LocalTcamRequest request(TcamReqKey const& key) const { return request_.get(key); }
  void requestIs(LocalTcamRequest const& request) { request_.put(request.tcamReqKey(), request); }
  LocalTcamRequest requestDel(TcamReqKey const& key) { return request_.remove(key); }
  LocalTcamRequest requestDel(Requests::IteratorConst const& at) { return request_.remove(at); }
  void requestDelAll() { request_.removeAll(); }
  void requestNotify(TcamReqKey const& key) { request_.notify(key); }

 private:
  // onRequest is overloaded, so the type of the collection's constructor parameter picks the
  // overload that is meant here.
  Requests request_{*this, requestAttr, &NotifieeConst::onRequest};
};

inline Mox::Ptr<LocalConfig> localConfigFactory(Mox::Name const& name) {
  return Mox::make<LocalConfig>(name);
}

}  // namespace Hardware::Pelo::AradTcam
