#pragma once

#include "mox/Reflected.h"
#include "pelo/KbpTypes.h"
#include "pelo/TcamReqKey.h"

namespace Hardware::Pelo::AradTcam {

// A client's request. For each kind of bank it says which of the granted banks are in use and must
// be kept, and how many banks are wanted in all. The counts are whatever the client wrote.
class TcamRequest {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::TcamRequest";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"tcamReqKey", &TcamRequest::tcamReqKey_},
        Mox::Field{"requestId", &TcamRequest::requestId_},
        Mox::Field{"inUse", &TcamRequest::inUse_},
        Mox::Field{"numBanks", &TcamRequest::numBanks_},
        Mox::Field{"kbpTcamInUse", &TcamRequest::kbpTcamInUse_},
        Mox::Field{"numKbpTcamBanks", &TcamRequest::numKbpTcamBanks_},
        Mox::Field{"kbpLsnInUse", &TcamRequest::kbpLsnInUse_},
        Mox::Field{"numKbpLsnBanks", &TcamRequest::numKbpLsnBanks_},
        Mox::Field{"tcamKeyVersion", &TcamRequest::tcamKeyVersion_},
    };
  }

  TcamRequest() = default;
  TcamRequest(TcamReqKey const& tcamReqKey, U32 requestId, AradBankMap inUse, U32 numBanks,
              Kbp::TcamBankMap kbpTcamInUse, U32 numKbpTcamBanks, Kbp::LsnBankMap kbpLsnInUse,
              U32 numKbpLsnBanks, OlmTcam::TcamKeyVersion tcamKeyVersion)
      : tcamReqKey_(tcamReqKey),
        requestId_(requestId),
        inUse_(inUse),
        numBanks_(numBanks),
        kbpTcamInUse_(kbpTcamInUse),
        numKbpTcamBanks_(numKbpTcamBanks),
        kbpLsnInUse_(kbpLsnInUse),
        numKbpLsnBanks_(numKbpLsnBanks),
        tcamKeyVersion_(tcamKeyVersion) {}

  TcamReqKey const& tcamReqKey() const { return tcamReqKey_; }
  U32 requestId() const { return requestId_; }
  AradBankMap inUse() const { return inUse_; }
  U32 numBanks() const { return numBanks_; }
  Kbp::TcamBankMap kbpTcamInUse() const { return kbpTcamInUse_; }
  U32 numKbpTcamBanks() const { return numKbpTcamBanks_; }
  Kbp::LsnBankMap kbpLsnInUse() const { return kbpLsnInUse_; }
  U32 numKbpLsnBanks() const { return numKbpLsnBanks_; }
  OlmTcam::TcamKeyVersion tcamKeyVersion() const { return tcamKeyVersion_; }

  // The request's text form.
  Mox::String8 str() const;

  void tcamReqKeyIs(TcamReqKey const& value) { tcamReqKey_ = value; }
  void requestIdIs(U32 value) { requestId_ = value; }
  void numBanksIs(U32 value) { numBanks_ = value; }
  void kbpTcamInUseIs(Kbp::TcamBankMap value) { kbpTcamInUse_ = value; }
  void numKbpTcamBanksIs(U32 value) { numKbpTcamBanks_ = value; }
  void kbpLsnInUseIs(Kbp::LsnBankMap value) { kbpLsnInUse_ = value; }
  void numKbpLsnBanksIs(U32 value) { numKbpLsnBanks_ = value; }
  void tcamKeyVersionIs(OlmTcam::TcamKeyVersion value) { tcamKeyVersion_ = value; }

  bool operator==(TcamRequest const&) const = default;

 private:
  TcamReqKey tcamReqKey_;
  U32 requestId_ = 0;  // 0 is no request
  AradBankMap inUse_;
  U32 numBanks_ = 0;
  Kbp::TcamBankMap kbpTcamInUse_;
  U32 numKbpTcamBanks_ = 0;
  Kbp::LsnBankMap kbpLsnInUse_;
  U32 numKbpLsnBanks_ = 0;
  OlmTcam::TcamKeyVersion tcamKeyVersion_;
};

inline Mox::String8 TcamRequest::str() const { return Mox::valueToStrep(*this); }

}  // namespace Hardware::Pelo::AradTcam
