#pragma once

#include <span>

#include "mox/PtrInterface.h"
#include "pelo/FapId.h"

namespace Cmdpipe {

// The way from the rings to the chips: what a coprocessor does with each cmdlet that it takes off
// a ring. The process has one; the hardware, or a simulation of it, provides it.
class SchanBus : public Mox::PtrInterface {
 public:
  // Carries out `cmdlet` on the chip of `fap` and leaves its answer in `answer`, which holds as
  // many words as the command expects and is zero at first. Both lie in the ring's DMA buffer.
  // Throws when the chip cannot carry the cmdlet out; the ring counts that as a refusal.
  virtual void cmdletIs(Hardware::Pelo::FapId fap, std::span<U32 const> cmdlet,
                        std::span<U32> answer) = 0;
};

// Null at first: then no chip answers, and every cmdlet is refused.
Mox::Ptr<SchanBus> const& schanBus();
// Replaces the bus and returns the former one.
Mox::Ptr<SchanBus> schanBusIs(Mox::Ptr<SchanBus> bus);

}  // namespace Cmdpipe
