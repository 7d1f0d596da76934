/*
 * Extends TcamGrant by one bank map and carries that map through construction, field listing,
 * comparison and the test for an empty record. It is a plain value: its constructors either take a
 * finished grant, take every part separately, or parse text.
 */
#pragma once

#include <tuple>
#include <utility>

#include "mox/Reflected.h"
#include "pelo/TcamGrant.h"

namespace Hardware::Pelo::AradTcam {

// The agent's record of a decision: the grant, and the on-chip banks that programming it resets.
class LocalTcamGrant : public TcamGrant {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<LocalTcamGrant>;
  using _Type = Mox::TypeOf<LocalTcamGrant>;

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::LocalTcamGrant";
  // The inherited fields come first and resetBanks last. A new member must be added here too, or
  // code that walks the fields will miss it.
  static constexpr auto fields() {
    return std::tuple_cat(TcamGrant::fields(),
                          std::tuple{Mox::Field{"resetBanks", &LocalTcamGrant::resetBanks_}});
  }

  LocalTcamGrant() = default;
  // Explicit, so that a plain TcamGrant does not silently become a record with a default reset
  // map.
  explicit LocalTcamGrant(TcamGrant grant, AradBankMap resetBanks = {})
      : TcamGrant(std::move(grant)), resetBanks_(resetBanks) {}
  LocalTcamGrant(TcamReqKey const& tcamReqKey, U32 requestId, Mox::String8 owner,
                 TcamAllocationResult errorCode, AradBankMap allocation,
                 Kbp::TcamBankMap kbpTcamAllocation, Kbp::LsnBankMap kbpLsnAllocation,
                 OlmTcam::TcamKeyVersion tcamKeyVersion, AradBankMap resetBanks)
      : TcamGrant(tcamReqKey, requestId, std::move(owner), errorCode, allocation, kbpTcamAllocation,
                  kbpLsnAllocation, tcamKeyVersion),
        resetBanks_(resetBanks) {}
  LocalTcamGrant(Mox::TextPosition& it, Mox::TextPosition const& end)
      : LocalTcamGrant(sequenceToValue<LocalTcamGrant>(it, end)) {}

  AradBankMap resetBanks() const { return resetBanks_; }
  void resetBanksIs(AradBankMap banks) { resetBanks_ = banks; }

  // The base part is compared as well as resetBanks_. A record whose grant is default but whose
  // reset banks are not is therefore unequal to the default one.
  bool operator==(LocalTcamGrant const&) const = default;

  // True for the default grant, which is what an absent key reads as.
  bool operator!() const { return *this == LocalTcamGrant(); }

 private:
  AradBankMap resetBanks_;
};

}  // namespace Hardware::Pelo::AradTcam
