#pragma once

#include <tuple>

#include "mox/Record.h"
#include "mox/Reflected.h"
#include "pelo/FapId.h"

namespace Hardware::Pelo::AradTcam {

// The on-chip bank that the parity scan selected last on a FAP. By default no FAP and no bank: one
// past the last of the 16.
class CurrentBank {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<CurrentBank>;
  using _Type = Mox::TypeOf<CurrentBank>;

  static constexpr char const* typeName = "Hardware::Pelo::AradTcam::CurrentBank";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"fapId", &CurrentBank::fapId_},
        Mox::Field{"bank", &CurrentBank::bank_},
    };
  }
  static constexpr U8 noBank = 16;

  CurrentBank() = default;
  explicit CurrentBank(FapId fapId) : fapId_(fapId) {}
  CurrentBank(FapId fapId, U8 bank) : fapId_(fapId), bank_(bank) {}

  FapId fapId() const { return fapId_; }
  U8 bank() const { return bank_; }
  void bankIs(U8 bank) { bank_ = bank; }

  bool operator==(CurrentBank const&) const = default;

 private:
  FapId fapId_;
  U8 bank_ = noBank;
};

using Mox::operator<<;

}  // namespace Hardware::Pelo::AradTcam
