#pragma once

#include "mox/HashMap.h"
#include "mox/PtrInterface.h"
#include "mox/Reflected.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// The databases that live in the banks of one primary database. The on-chip machine owns it, and
// nobody watches it.
class TcamSharedDbs : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<TcamSharedDbs>;
  using _Type = Mox::TypeOf<TcamSharedDbs>;

  using Dbs = Mox::HashMap<Database, bool>;
  using MoxDb = Dbs::Member;

  explicit TcamSharedDbs(Database primaryDb) : primaryDb_(primaryDb) {}

  Database primaryDb() const { return primaryDb_; }

  Dbs const& db() const { return db_; }
  bool db(Database db) const { return db_.get(db); }
  void dbIs(Database db, bool shares) { db_.put(db, shares); }
  bool dbDel(Database db) { return db_.remove(db); }
  bool dbDel(Dbs::IteratorConst const& at) { return db_.remove(at); }
  void dbDelAll() { db_.clear(); }
  void dbNotify(Database) {}

 private:
  Database primaryDb_;
  Dbs db_;
};

}  // namespace Hardware::Pelo::AradTcam
