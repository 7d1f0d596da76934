#pragma once

#include "mox/Collection.h"
#include "mox/Entity.h"
#include "mox/Reflected.h"
#include "pelo/KbpTypes.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Kbp {

// One logical table of the KBP, a search program: the database that each of its KPUs searches.
// The KBP TCAM machine makes one for each program that it writes and hands it to the program's
// register writes, which hold it and read it when they are encoded. It is mounted nowhere.
class LtrInfo : public Mox::Entity {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LtrInfo>;
  using _Type = Mox::TypeOf<LtrInfo>;

  static constexpr Mox::AttributeId ltrAttr = 258;
  static constexpr Mox::AttributeId dbAttr = 259;

  class NotifieeConst : public Mox::Observer<LtrInfo> {
   public:
    virtual void onDb(Kpu) {}
    virtual void onDbmoxImmediate() {}
    virtual void onDb() {}
  };
  using Notifiee = Mox::Writable<NotifieeConst>;
  // Ascending by KPU, which the register writes rely on.
  using Dbs = Mox::Collection<Kpu, Pelo::AradTcam::Database, Mox::KeyOrder>;
  using MoxDb = Dbs::Member;

  explicit LtrInfo(LtrSet ltr) : ltr_(ltr) {}

  LtrSet ltr() const { return ltr_; }

  Dbs const& db() const { return db_; }
  // dbNone for a KPU without a database.
  Pelo::AradTcam::Database db(Kpu kpu) const { return db_.get(kpu); }
  void dbIs(Kpu kpu, Pelo::AradTcam::Database db) { db_.put(kpu, db); }
  // The removed database, dbNone when there was none.
  Pelo::AradTcam::Database dbDel(Kpu kpu) { return db_.remove(kpu); }
  Pelo::AradTcam::Database dbDel(Dbs::IteratorConst const& at) { return db_.remove(at); }
  void dbDelAll() { db_.removeAll(); }
  void dbNotify(Kpu kpu) { db_.notify(kpu); }

 private:
  LtrSet ltr_;
  Dbs db_{*this, dbAttr, &NotifieeConst::onDb};
};

// A table without databases.
inline Mox::Ptr<LtrInfo> ltrInfoFactory(LtrSet ltr) { return Mox::make<LtrInfo>(ltr); }

}  // namespace Hardware::Kbp
