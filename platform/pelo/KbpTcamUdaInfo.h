#pragma once

#include "mox/Reflected.h"
#include "pelo/KbpTypes.h"
#include "pelo/TcamTypes.h"

namespace Hardware::Pelo::AradTcam {

// The UDA bank that holds the results of a granted KBP TCAM bank; the lower one, where it has two.
// All zero by default, which means no information.
class KbpTcamUdaInfo {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::KbpTcamUdaInfo";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"db", &KbpTcamUdaInfo::db_},
        Mox::Field{"requestId", &KbpTcamUdaInfo::requestId_},
        Mox::Field{"tcam", &KbpTcamUdaInfo::tcam_},
        Mox::Field{"uda", &KbpTcamUdaInfo::uda_},
    };
  }

  KbpTcamUdaInfo() = default;
  KbpTcamUdaInfo(Database db, U32 requestId, Kbp::TcamBank tcam, Kbp::UdaBank uda)
      : db_(db), requestId_(requestId), tcam_(tcam), uda_(uda) {}

  Database db() const { return db_; }
  U32 requestId() const { return requestId_; }
  Kbp::TcamBank tcam() const { return tcam_; }
  Kbp::UdaBank uda() const { return uda_; }

  bool operator==(KbpTcamUdaInfo const&) const = default;

 private:
  Database db_ = Database::dbNone;
  U32 requestId_ = 0;
  Kbp::TcamBank tcam_{0};
  Kbp::UdaBank uda_{0};
};

}  // namespace Hardware::Pelo::AradTcam
