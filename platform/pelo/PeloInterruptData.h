#pragma once

#include <compare>
#include <tuple>
#include <utility>

#include "mox/Enum.h"
#include "mox/HashMap.h"
#include "mox/Record.h"
#include "mox/Reflected.h"

namespace Pelo::Interrupts {

using Mox::operator<<;

// The platform's numbers of the interrupts that a FAP can raise.
enum class PeloInterruptId : U32 {};

// One interrupt of one FAP, the FAP known by its name.
class PeloInterruptData {
 public:
  static Mox::MoxType* _fwkType();

  static constexpr char const* typeName = "Pelo::Interrupts::PeloInterruptData";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"fapName", &PeloInterruptData::fapName_},
        Mox::Field{"interruptId", &PeloInterruptData::interruptId_},
    };
  }

  PeloInterruptData() = default;
  PeloInterruptData(Mox::String8 fapName, PeloInterruptId interruptId)
      : fapName_(std::move(fapName)), interruptId_(interruptId) {}

  Mox::String8 const& fapName() const { return fapName_; }
  PeloInterruptId interruptId() const { return interruptId_; }

  U32 hash() const { return Mox::hashOf(fapName_) ^ Mox::numberOf(interruptId_); }
  auto operator<=>(PeloInterruptData const&) const = default;

 private:
  Mox::String8 fapName_;
  PeloInterruptId interruptId_{};
};

}  // namespace Pelo::Interrupts
