/*
 * Holds one slot per supported FAP and passes each cmdlet to the chip in the slot, while chips
 * that come and go are mirrored in the platform's status if there is one.
 */
#include "sim/Chassis.h"

#include "mox/Concat.h"
#include "mox/Exception.h"

namespace Sim {
namespace {

using Hardware::ChipType;
using Hardware::Pelo::FapType;

// How many TCAM banks a chip of that type has.
FapType fapTypeOf(ChipType chipType) {
  // A type not listed here counts as banks16, so another chip type with 14 banks needs a case of
  // its own.
  switch (chipType) {
    case ChipType::unknown: return FapType::unknown;
    case ChipType::model3:
    case ChipType::model4: return FapType::banks14;
    default: return FapType::banks16;
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Chassis::Cmdlet const& cmdlet) {
  out << "FAP " << cmdlet.fap << ':';
  for (U32 const word : cmdlet.words) out << " 0x" << Mox::hex(word);
  return out;
}

Chassis::Chassis(Mox::Ptr<Hardware::Pelo::Status> status) : status_(std::move(status)) {}

std::size_t Chassis::slotOf(FapId fap) {
  if (!fap.isSupported()) Mox::throwRangeException(FapId::rangeError);
  return fap.value();
}

Chip& Chassis::chipIs(FapId fap, ChipType chipType, Mox::String8 const& name) {
  std::unique_ptr<Chip>& slot = chips_[slotOf(fap)];
  // The former chip is destroyed with its memory, so a reference that chipIs returned earlier for
  // this FAP is no longer valid.
  slot = std::make_unique<Chip>(chipType);
  if (status_) status_->fapIs(fap, name, fapTypeOf(chipType), chipType);
  return *slot;
}

void Chassis::chipDel(FapId fap) {
  chips_[slotOf(fap)] = nullptr;
  if (status_) status_->fapDel(fap);
}

Chip* Chassis::chip(FapId fap) const {
  return fap.isSupported() ? chips_[fap.value()].get() : nullptr;
}

void Chassis::cmdletIs(FapId fap, std::span<U32 const> cmdlet, std::span<U32> answer) {
  // Recorded before the lookup and the chip's own checks, either of which can throw; later,
  // refused cmdlets would be lost.
  cmdlets_.push_back({fap, Chip::Words(cmdlet.begin(), cmdlet.end())});
  Chip* const target = chip(fap);
  if (!target) Mox::throwRangeException(Mox::concat("no chip at FAP ", fap));
  target->cmdletIs(cmdlet, answer);
}

}  // namespace Sim
