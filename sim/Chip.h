#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include "cmdpipe/SchanCmdBase.h"

namespace Sim {

// A simulated forwarding chip. It knows nothing of registers: it keeps whatever a cmdlet writes,
// by block and address, and answers a read with what was kept there. It decodes the frame alone:
// the header word, the address in word 1, and the data or the DMA description behind them. Behind
// it lies its KBP, which keeps each register write that the chip passes on by device address.
class Chip {
 public:
  using Words = std::vector<U32>;

  // The value of an 80-bit register of the KBP: bits 64 to 79, and bits 0 to 63.
  struct KbpValue {
    U16 high = 0;
    U64 low = 0;

    bool operator==(KbpValue const&) const = default;
    // "{0x7f, 0xfe00000000000001}"
    friend std::ostream& operator<<(std::ostream& out, KbpValue const& value);
  };

  explicit Chip(Hardware::ChipType chipType) : chipType_(chipType) {}

  Hardware::ChipType chipType() const { return chipType_; }

  // Carries out a cmdlet and leaves a read's answer in `answer`, cut or padded with zeros to its
  // size. Throws RangeException for a cmdlet it cannot carry out, and then changes nothing.
  void cmdletIs(std::span<U32 const> cmdlet, std::span<U32> answer);

  // The words last written at an address of a block; empty when none were.
  Words entry(U32 block, U32 address) const;
  // Puts words there as a write would, for a read to answer.
  void entryIs(U32 block, U32 address, Words words) {
    memory_[{block, address}] = std::move(words);
  }

  // The value last written to a register of the KBP; none when none was.
  std::optional<KbpValue> kbpRegister(U32 deviceAddress) const;

 private:
  void write(Cmdpipe::SchanHeader const& header, std::span<U32 const> cmdlet);
  void dmaWrite(Cmdpipe::SchanHeader const& header, std::span<U32 const> cmdlet);
  void kbpWrite(Cmdpipe::SchanHeader const& header, std::span<U32 const> cmdlet);
  void read(Cmdpipe::SchanHeader const& header, std::span<U32 const> cmdlet,
            std::span<U32> answer) const;

  Hardware::ChipType chipType_;
  std::map<std::pair<U32, U32>, Words> memory_;  // by block and address
  std::map<U32, KbpValue> kbp_;                  // by device address
};

}  // namespace Sim
