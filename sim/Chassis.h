#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "cmdpipe/SchanBus.h"
#include "pelo/Status.h"
#include "sim/Chip.h"

namespace Sim {

// A simulated chassis of up to 96 forwarding chips, one per FAP, behind the S-channel of every
// ring of the process once it is made the platform's bus (Cmdpipe::schanBusIs). It publishes its
// chips in the platform's status, and it keeps every cmdlet it is given, in order, for a reader.
class Chassis : public Cmdpipe::SchanBus {
 public:
  using FapId = Hardware::Pelo::FapId;

  // A cmdlet as a chip saw it.
  struct Cmdlet {
    FapId fap;
    Chip::Words words;

    bool operator==(Cmdlet const&) const = default;
    // "FAP 3: 0x35a80004 0x10 0x1"
    friend std::ostream& operator<<(std::ostream& out, Cmdlet const& cmdlet);
  };

  // Null publishes nowhere.
  explicit Chassis(Mox::Ptr<Hardware::Pelo::Status> status = nullptr);

  // Puts a chip at a supported FAP, in place of any that was there, and publishes it under
  // `name`. Throws FapId's range exception for another FAP.
  Chip& chipIs(FapId fap, Hardware::ChipType chipType, Mox::String8 const& name);
  void chipDel(FapId fap);
  // Null where there is none.
  Chip* chip(FapId fap) const;

  // Throws for a FAP without a chip and for what the chip refuses.
  void cmdletIs(FapId fap, std::span<U32 const> cmdlet, std::span<U32> answer) override;

  // The cmdlets since the last call, refused ones included.
  std::vector<Cmdlet> takeCmdlets() { return std::exchange(cmdlets_, {}); }

 private:
  static std::size_t slotOf(FapId fap);

  Mox::Ptr<Hardware::Pelo::Status> status_;
  std::array<std::unique_ptr<Chip>, FapId::numSupported> chips_;
  std::vector<Cmdlet> cmdlets_;
};

}  // namespace Sim
