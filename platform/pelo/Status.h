#pragma once

#include "cmdpipe/Fapmask.h"
#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/ChipType.h"
#include "pelo/FapId.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo {

enum class SlotState : U32 { absent = 0, ready = 3 };

struct SlotInfo {
  SlotState state = SlotState::absent;

  bool operator==(SlotInfo const&) const = default;
};

// A FAP is named "<slice>/<number>". A name of another shape yields the empty slice name.
inline Mox::String8 fapNameToLinecardName(Mox::String8 const& fapName) {
  auto const slash = fapName.rfind('/');
  return slash == Mox::String8::npos ? Mox::String8() : fapName.substr(0, slash);
}

// The chips of the chassis, as the platform publishes them. An absent key reads as the default.
class Status : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  static constexpr Mox::AttributeId tcamKeyVersionAttr = 258;
  static constexpr Mox::AttributeId pdpEnabledAttr = 259;
  static constexpr Mox::AttributeId slotInfoAttr = 260;

  class NotifieeConst : public Mox::Observer<Status> {
   public:
    virtual void onTcamKeyVersion() {}
    virtual void onPdpEnabled() {}
    virtual void onSlotInfo(Mox::String8 const& /*slice*/) {}
    virtual void onSlotInfomoxImmediate() {}
    virtual void onSlotInfo() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using SliceFapmasks = Mox::HashMap<Mox::String8, Cmdpipe::Fapmask>;

  using Entity::Entity;

  OlmTcam::TcamKeyVersion tcamKeyVersion() const { return tcamKeyVersion_; }
  void tcamKeyVersionIs(OlmTcam::TcamKeyVersion version) {
    update(tcamKeyVersion_, version, tcamKeyVersionAttr, &NotifieeConst::onTcamKeyVersion);
  }

  bool pdpEnabled() const { return pdpEnabled_; }
  void pdpEnabledIs(bool on) {
    update(pdpEnabled_, on, pdpEnabledAttr, &NotifieeConst::onPdpEnabled);
  }

  void systemFapTypeIs(FapType type) { systemFapType_ = type; }

  // A FAP has a name and types while its card is there. The all-FAP identifier has the system's
  // FAP type.
  Mox::String8 fapName(FapId fap) const { return fap_.get(fap).name; }
  FapType fapType(FapId fap) const {
    if (fap.isAllFap()) return systemFapType_;
    Fap const* const present = fap_.find(fap);
    return present ? present->fapType : FapType::unknown;
  }
  ChipType chipType(FapId fap) const {
    Fap const* const present = fap_.find(fap);
    return present ? present->chipType : ChipType::unknown;
  }
  bool fapPresent(FapId fap) const { return fap_.contains(fap); }
  void fapIs(FapId fap, Mox::String8 const& name, FapType fapType, ChipType chipType) {
    fap_.put(fap, {name, fapType, chipType});
  }
  void fapDel(FapId fap) { fap_.remove(fap); }

  SliceFapmasks const& fapmaskForSlice() const { return fapmaskForSlice_; }
  Cmdpipe::Fapmask fapmaskForSlice(Mox::String8 const& slice) const {
    return fapmaskForSlice_.get(slice);
  }
  void fapmaskForSliceIs(Mox::String8 const& slice, Cmdpipe::Fapmask const& faps) {
    fapmaskForSlice_.put(slice, faps);
  }
  void fapmaskForSliceDel(Mox::String8 const& slice) { fapmaskForSlice_.remove(slice); }

  SlotInfo slotInfo(Mox::String8 const& slice) const { return slotInfo_.get(slice); }
  void slotInfoIs(Mox::String8 const& slice, SlotInfo info) { slotInfo_.put(slice, info); }
  void slotInfoDel(Mox::String8 const& slice) { slotInfo_.remove(slice); }

 private:
  struct Fap {
    Mox::String8 name;
    FapType fapType = FapType::unknown;
    ChipType chipType = ChipType::unknown;

    bool operator==(Fap const&) const = default;
  };

  OlmTcam::TcamKeyVersion tcamKeyVersion_;
  bool pdpEnabled_ = false;
  FapType systemFapType_ = FapType::unknown;
  Mox::HashMap<FapId, Fap> fap_;
  SliceFapmasks fapmaskForSlice_;
  Mox::Collection<Mox::String8, SlotInfo> slotInfo_{*this, slotInfoAttr,
                                                    &NotifieeConst::onSlotInfo};
};

}  // namespace Hardware::Pelo
