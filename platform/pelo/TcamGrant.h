#pragma once

#include <utility>

#include "mox/Reflected.h"
#include "pelo/KbpTypes.h"
#include "pelo/TcamReqKey.h"

namespace Hardware::Pelo::AradTcam {

// The answer to a request. A failed grant names the banks that its owner still holds.
class TcamGrant {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::TcamGrant";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"tcamReqKey", &TcamGrant::tcamReqKey_},
        Mox::Field{"requestId", &TcamGrant::requestId_},
        Mox::Field{"owner", &TcamGrant::owner_},
        Mox::Field{"errorCode", &TcamGrant::errorCode_},
        Mox::Field{"allocation", &TcamGrant::allocation_},
        Mox::Field{"kbpTcamAllocation", &TcamGrant::kbpTcamAllocation_},
        Mox::Field{"kbpLsnAllocation", &TcamGrant::kbpLsnAllocation_},
        Mox::Field{"tcamKeyVersion", &TcamGrant::tcamKeyVersion_},
    };
  }

  TcamGrant() = default;
  TcamGrant(TcamReqKey const& tcamReqKey, U32 requestId, Mox::String8 owner,
            TcamAllocationResult errorCode, AradBankMap allocation,
            Kbp::TcamBankMap kbpTcamAllocation, Kbp::LsnBankMap kbpLsnAllocation,
            OlmTcam::TcamKeyVersion tcamKeyVersion)
      : tcamReqKey_(tcamReqKey),
        requestId_(requestId),
        owner_(std::move(owner)),
        errorCode_(errorCode),
        allocation_(allocation),
        kbpTcamAllocation_(kbpTcamAllocation),
        kbpLsnAllocation_(kbpLsnAllocation),
        tcamKeyVersion_(tcamKeyVersion) {}

  TcamReqKey const& tcamReqKey() const { return tcamReqKey_; }
  U32 requestId() const { return requestId_; }
  Mox::String8 const& owner() const { return owner_; }
  TcamAllocationResult errorCode() const { return errorCode_; }
  AradBankMap allocation() const { return allocation_; }
  Kbp::TcamBankMap kbpTcamAllocation() const { return kbpTcamAllocation_; }
  Kbp::LsnBankMap kbpLsnAllocation() const { return kbpLsnAllocation_; }
  OlmTcam::TcamKeyVersion tcamKeyVersion() const { return tcamKeyVersion_; }

  U32 numBanks() const { return allocation_.numBanks(); }
  U32 numKbpTcamBanks() const { return kbpTcamAllocation_.numBanks(); }
  U32 numKbpLsnBanks() const { return kbpLsnAllocation_.numBanks(); }
  // The grant's text form.
  Mox::String8 str() const;

  void tcamReqKeyIs(TcamReqKey const& value) { tcamReqKey_ = value; }
  void requestIdIs(U32 value) { requestId_ = value; }
  void ownerIs(Mox::String8 value) { owner_ = std::move(value); }
  void allocationIs(AradBankMap value) { allocation_ = value; }
  void kbpTcamAllocationIs(Kbp::TcamBankMap value) { kbpTcamAllocation_ = value; }
  void kbpLsnAllocationIs(Kbp::LsnBankMap value) { kbpLsnAllocation_ = value; }
  void tcamKeyVersionIs(OlmTcam::TcamKeyVersion value) { tcamKeyVersion_ = value; }

  bool failed() const { return errorCode_ != TcamAllocationResult::granted; }
  bool operator==(TcamGrant const&) const = default;

 private:
  TcamReqKey tcamReqKey_;
  U32 requestId_ = 0;  // 0 is no grant
  Mox::String8 owner_;
  TcamAllocationResult errorCode_ = TcamAllocationResult::granted;
  AradBankMap allocation_;
  Kbp::TcamBankMap kbpTcamAllocation_;
  Kbp::LsnBankMap kbpLsnAllocation_;
  OlmTcam::TcamKeyVersion tcamKeyVersion_;
};

inline Mox::String8 TcamGrant::str() const { return Mox::valueToStrep(*this); }

}  // namespace Hardware::Pelo::AradTcam
