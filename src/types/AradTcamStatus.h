/*
 * Declares the on-chip TCAM's resource status at two levels, one object per FAP and one for the
 * resource as a whole, each with a factory. Both hand the full set of on-chip banks to their base
 * class. The per-FAP object adds the owner register's image and a collection from bank to
 * database, and tells observers of changes to them. Setting one does not touch the other, so a
 * writer has to update each itself.
 */
#pragma once

#include "mox/Reflected.h"
#include "types/ResourceStatus.h"

namespace Hardware::Pelo::AradTcam {

// The on-chip banks of one FAP, and who was last given each.
class FapAradTcamStatus : public FapResourceStatus {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<FapAradTcamStatus>;
  using _Type = Mox::TypeOf<FapAradTcamStatus>;

  // An id tells attributes apart within one class only: the KBP status classes use 386 for
  // attributes of their own.
  static constexpr Mox::AttributeId bankOwnerBitmapAttr = 386;
  static constexpr Mox::AttributeId bankDbAttr = 387;

  // The handlers do nothing by default, so an observer overrides just those it needs. onBankDb is
  // overloaded: a subclass that declares one form hides the other from calls through the subclass.
  class NotifieeConst : public Mox::Observer<FapAradTcamStatus, FapResourceStatus::NotifieeConst> {
   public:
    virtual void onBankOwnerBitmap() {}
    virtual void onBankDb(U8 /*bank*/) {}
    virtual void onBankDbmoxImmediate() {}
    virtual void onBankDb() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  using BankDbs = Mox::Collection<U8, Database>;
  using MoxBankDb = BankDbs::Member;

  explicit FapAradTcamStatus(FapId fapId) : FapResourceStatus(fapId, allAradTcamBanks) {}

  // The image of the chip's bank block owner register: bits 2b and 2b+1 are bank b's owner bits.
  U32 bankOwnerBitmap() const { return bankOwnerBitmap_; }
  // Replaces the whole image. To change one bank, start from the current value: bank 3 has bits 6
  // and 7, mask 0xc0, and the other bits must be carried over.
  void bankOwnerBitmapIs(U32 bitmap) {
    update(bankOwnerBitmap_, bitmap, bankOwnerBitmapAttr, &NotifieeConst::onBankOwnerBitmap);
  }

  BankDbs const& bankDb() const { return bankDb_; }
  Database bankDb(U8 bank) const { return bankDb_.get(bank); }
  void bankDbIs(U8 bank, Database db) { bankDb_.put(bank, db); }
  Database bankDbDel(U8 bank) { return bankDb_.remove(bank); }
  Database bankDbDel(BankDbs::IteratorConst const& at) { return bankDb_.remove(at); }
  void bankDbDelAll() { bankDb_.removeAll(); }
  void bankDbNotify(U8 bank) { bankDb_.notify(bank); }

 private:
  U32 bankOwnerBitmap_ = 0;
  // onBankDb has two forms here; the parameter type of the collection's constructor selects which
  // one the address means.
  BankDbs bankDb_{*this, bankDbAttr, &NotifieeConst::onBankDb};
};

// The on-chip TCAM's resource status.
class AradTcamStatus : public ResourceStatus {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<AradTcamStatus>;
  using _Type = Mox::TypeOf<AradTcamStatus>;

  class NotifieeConst : public Mox::Observer<AradTcamStatus, ResourceStatus::NotifieeConst> {};
  using Notifiee = Mox::Writable<NotifieeConst>;

  AradTcamStatus() : ResourceStatus(ResourceType::aradTcam, allAradTcamBanks) {}
};

inline Mox::Ptr<FapAradTcamStatus> fapAradTcamStatusFactory(FapId fapId) {
  return Mox::make<FapAradTcamStatus>(fapId);
}

inline Mox::Ptr<AradTcamStatus> aradTcamStatusFactory() { return Mox::make<AradTcamStatus>(); }

}  // namespace Hardware::Pelo::AradTcam
