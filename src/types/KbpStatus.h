#pragma once

#include <optional>

#include "mox/HashMap.h"
#include "mox/Reflected.h"
#include "pelo/KbpTcamUdaInfo.h"
#include "types/ResourceStatus.h"

namespace Hardware::Kbp {

using Pelo::FapId;
using Pelo::AradTcam::FapResourceStatus;
using Pelo::AradTcam::KbpTcamUdaInfo;
using Pelo::AradTcam::ResourceStatus;
using Pelo::AradTcam::ResourceType;

// The KBP TCAM banks of one FAP.
class FapTcamStatus : public FapResourceStatus {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<FapTcamStatus>;
  using _Type = Mox::TypeOf<FapTcamStatus>;

  class NotifieeConst : public Mox::Observer<FapTcamStatus, FapResourceStatus::NotifieeConst> {};
  using Notifiee = Mox::Writable<NotifieeConst>;

  explicit FapTcamStatus(FapId fapId) : FapResourceStatus(fapId, Pelo::AradTcam::allKbpTcamBanks) {}
};

// The KBP TCAM's resource status, with the UDA record of each granted bank number and, where it is
// known, the number of UDA banks that the record covers.
class TcamStatus : public ResourceStatus {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamStatus>;
  using _Type = Mox::TypeOf<TcamStatus>;

  static constexpr Mox::AttributeId udaInfoAttr = 386;

  class NotifieeConst : public Mox::Observer<TcamStatus, ResourceStatus::NotifieeConst> {
   public:
    virtual void onUdaInfo(TcamBank) {}
    virtual void onUdaInfomoxImmediate() {}
    virtual void onUdaInfo() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using UdaInfos = Mox::Collection<TcamBank, KbpTcamUdaInfo>;
  using MoxUdaInfo = UdaInfos::Member;

  TcamStatus() : ResourceStatus(ResourceType::kbpTcam, Pelo::AradTcam::allKbpTcamBanks) {}

  UdaInfos const& udaInfo() const { return udaInfo_; }
  KbpTcamUdaInfo udaInfo(TcamBank bank) const { return udaInfo_.get(bank); }
  // A record written without its width has none, unless it is the record stored already.
  void udaInfoIs(KbpTcamUdaInfo const& info) {
    if (udaInfo_.get(info.tcam()) != info) udaWidth_.remove(info.tcam());
    udaInfo_.put(info.tcam(), info);
  }
  // The width, or its absence, is stored before the record is told to the observers.
  void udaInfoIs(KbpTcamUdaInfo const& info, std::optional<U8> width) {
    if (width) {
      udaWidth_.put(info.tcam(), *width);
    } else {
      udaWidth_.remove(info.tcam());
    }
    udaInfo_.put(info.tcam(), info);
  }
  KbpTcamUdaInfo udaInfoDel(TcamBank bank) {
    udaWidth_.remove(bank);
    return udaInfo_.remove(bank);
  }
  KbpTcamUdaInfo udaInfoDel(UdaInfos::IteratorConst const& at) {
    if (at) udaWidth_.remove(at.key());
    return udaInfo_.remove(at);
  }
  void udaInfoDelAll() {
    udaWidth_.clear();
    udaInfo_.removeAll();
  }
  void udaInfoNotify(TcamBank bank) { udaInfo_.notify(bank); }

  // How many UDA banks the KBP TCAM machine made each record for, where its database's key size
  // said so. The blocks of its bank are configured for that many, whatever the information says
  // by then: the UDA banks beyond them may be another bank's. A record that the machine rebuilt
  // at a start without its key size has none.
  using UdaWidths = Mox::HashMap<TcamBank, U8>;
  UdaWidths const& udaWidth() const { return udaWidth_; }

 private:
  UdaInfos udaInfo_{*this, udaInfoAttr, &NotifieeConst::onUdaInfo};
  UdaWidths udaWidth_;
};

// The KBP LSN banks of one FAP.
class FapLsnStatus : public FapResourceStatus {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<FapLsnStatus>;
  using _Type = Mox::TypeOf<FapLsnStatus>;

  class NotifieeConst : public Mox::Observer<FapLsnStatus, FapResourceStatus::NotifieeConst> {};
  using Notifiee = Mox::Writable<NotifieeConst>;

  explicit FapLsnStatus(FapId fapId) : FapResourceStatus(fapId, Pelo::AradTcam::allKbpLsnBanks) {}
};

// The KBP LSN's resource status, with the UDA banks in use inside each LSN bank. Both KBP machines
// write it: UDA banks are carved out of LSN banks.
class LsnStatus : public ResourceStatus {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LsnStatus>;
  using _Type = Mox::TypeOf<LsnStatus>;

  static constexpr Mox::AttributeId udaBankMapAttr = 386;

  class NotifieeConst : public Mox::Observer<LsnStatus, ResourceStatus::NotifieeConst> {
   public:
    virtual void onUdaBankMap(LsnBank) {}
    virtual void onUdaBankMapmoxImmediate() {}
    virtual void onUdaBankMap() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using UdaBankMaps = Mox::Collection<LsnBank, UdaBankMap>;
  using MoxUdaBankMap = UdaBankMaps::Member;

  LsnStatus() : ResourceStatus(ResourceType::kbpLsn, Pelo::AradTcam::allKbpLsnBanks) {}

  UdaBankMaps const& udaBankMap() const { return udaBankMap_; }
  UdaBankMap udaBankMap(LsnBank lsn) const { return udaBankMap_.get(lsn); }
  void udaBankMapIs(LsnBank lsn, UdaBankMap inUse) { udaBankMap_.put(lsn, inUse); }
  UdaBankMap udaBankMapDel(LsnBank lsn) { return udaBankMap_.remove(lsn); }
  UdaBankMap udaBankMapDel(UdaBankMaps::IteratorConst const& at) { return udaBankMap_.remove(at); }
  void udaBankMapDelAll() { udaBankMap_.removeAll(); }
  void udaBankMapNotify(LsnBank lsn) { udaBankMap_.notify(lsn); }

 private:
  UdaBankMaps udaBankMap_{*this, udaBankMapAttr, &NotifieeConst::onUdaBankMap};
};

inline Mox::Ptr<FapTcamStatus> fapTcamStatusFactory(FapId fapId) {
  return Mox::make<FapTcamStatus>(fapId);
}

inline Mox::Ptr<TcamStatus> tcamStatusFactory() { return Mox::make<TcamStatus>(); }

inline Mox::Ptr<FapLsnStatus> fapLsnStatusFactory(FapId fapId) {
  return Mox::make<FapLsnStatus>(fapId);
}

inline Mox::Ptr<LsnStatus> lsnStatusFactory() { return Mox::make<LsnStatus>(); }

}  // namespace Hardware::Kbp
