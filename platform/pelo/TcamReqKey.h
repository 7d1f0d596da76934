#pragma once

#include <compare>

#include "mox/Record.h"
#include "mox/Reflected.h"
#include "pelo/FapId.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// What a request and its grant are about: one database, on one FAP or on all of them.
class TcamReqKey {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::TcamReqKey";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"fapId", &TcamReqKey::fapId_},
        Mox::Field{"db", &TcamReqKey::db_},
    };
  }

  TcamReqKey() = default;
  TcamReqKey(FapId fapId, Database db) : fapId_(fapId), db_(db) {}

  FapId fapId() const { return fapId_; }
  Database db() const { return db_; }

  U32 hash() const { return U32{fapId_.value()} << 16 ^ Mox::numberOf(db_); }
  auto operator<=>(TcamReqKey const&) const = default;

 private:
  FapId fapId_;
  Database db_ = Database::dbNone;
};

}  // namespace Hardware::Pelo::AradTcam
