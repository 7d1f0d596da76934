#pragma once

#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// What the choice of banks needs to know about a database. It never changes. The local status owns
// those of the invariant databases; any other belongs to whoever asked getDbInfo for it.
class LocalDbInfo : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LocalDbInfo>;
  using _Type = Mox::TypeOf<LocalDbInfo>;

  class NotifieeConst : public Mox::Observer<LocalDbInfo> {};
  using Notifiee = Mox::Writable<NotifieeConst>;

  LocalDbInfo(Mox::Name const& name, Database db, DbStorage storage, DbKeySize keySize,
              AradBankMap reservedBank, OwnerBits ownerBits, Database primaryDb)
      : Entity(name),
        db_(db),
        storage_(storage),
        keySize_(keySize),
        reservedBank_(reservedBank),
        ownerBits_(ownerBits),
        primaryDb_(primaryDb) {}

  static Mox::Ptr<LocalDbInfo> LocalDbInfoIs(Mox::Name const& name, Database db, DbStorage storage,
                                             DbKeySize keySize, AradBankMap reservedBank,
                                             OwnerBits ownerBits, Database primaryDb) {
    return Mox::make<LocalDbInfo>(name, db, storage, keySize, reservedBank, ownerBits, primaryDb);
  }

  Database db() const { return db_; }
  DbStorage storage() const { return storage_; }
  DbKeySize keySize() const { return keySize_; }
  AradBankMap reservedBank() const { return reservedBank_; }
  OwnerBits ownerBits() const { return ownerBits_; }
  Database primaryDb() const { return primaryDb_; }

  // A 320-bit key spans two neighbouring banks.
  U32 banksNeeded() const { return keySize_ == DbKeySize::bits320 ? 2 : 1; }

 private:
  Database db_;
  DbStorage storage_;
  DbKeySize keySize_;
  AradBankMap reservedBank_;
  OwnerBits ownerBits_;
  Database primaryDb_;
};

}  // namespace Hardware::Pelo::AradTcam
