#pragma once

#include <utility>
#include <vector>

#include "mox/Dir.h"
#include "mox/Entity.h"
#include "mox/HashMap.h"
#include "mox/Reflected.h"
#include "pelo/KbpTypes.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// What the platform publishes about one database. It never changes: new information is a new
// object, so a queued command keeps what it was made from.
class TcamDbInfo : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  struct Properties {
    Database db = Database::dbNone;
    DbStorage storage = DbStorage::onChip;
    DbKeySize keySize = DbKeySize::smallest;
    DbProfileIndex profileIndex{};
    OwnerBits ownerBits = OwnerBits::none;
    AradBankMap reservedBank{};
    Database primaryDb = Database::dbNone;  // whose banks this database shares
    U8 andBits = 0;
    U8 orBits = 0;
    Kbp::Kpu kpu{};
    std::vector<U8> programs{};  // the KBP logical tables that search this database
  };
  using Programs = Mox::HashMap<U8, bool>;

  explicit TcamDbInfo(Properties properties)
      : Entity(valueToStrep(properties.db)), properties_(std::move(properties)) {
    for (U8 const program : properties_.programs) program_.put(program, true);
  }

  Database db() const { return properties_.db; }
  DbStorage storage() const { return properties_.storage; }
  DbKeySize keySize() const { return properties_.keySize; }
  DbProfileIndex profileIndex() const { return properties_.profileIndex; }
  OwnerBits ownerBits() const { return properties_.ownerBits; }
  AradBankMap reservedBank() const { return properties_.reservedBank; }
  Database primaryDb() const { return properties_.primaryDb; }
  U8 andBits() const { return properties_.andBits; }
  U8 orBits() const { return properties_.orBits; }
  Kbp::Kpu kpu() const { return properties_.kpu; }
  Programs const& program() const { return program_; }

 private:
  Properties properties_;
  Programs program_;
};

// The database information of one slice, or the information common to all.
class TcamDbStatusDir : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  // Its name in a slice's directory of the PMF information.
  static constexpr char const* entryName = "status";

  using DbInfos = Mox::HashMap<Database, Mox::Ptr<TcamDbInfo const>>;

  using Entity::Entity;

  DbInfos const& dbInfo() const { return dbInfo_; }
  Mox::Ptr<TcamDbInfo const> dbInfo(Database db) const { return dbInfo_.get(db); }
  void dbInfoIs(TcamDbInfo::Properties const& properties) {
    dbInfo_.put(properties.db, Mox::make<TcamDbInfo>(properties));
  }
  void dbInfoDel(Database db) { dbInfo_.remove(db); }

 private:
  DbInfos dbInfo_;
};

// The database information of a slice; null when its directory or its entry is missing or of
// another type.
inline Mox::Ptr<TcamDbStatusDir> sliceDbStatus(Mox::Dir const& pmfInfo, Mox::Name const& slice) {
  Mox::Ptr<Mox::Dir> const sliceDir = pmfInfo.entity<Mox::Dir>(slice);
  return sliceDir ? sliceDir->entity<TcamDbStatusDir>(TcamDbStatusDir::entryName) : nullptr;
}

}  // namespace Hardware::Pelo::AradTcam
