#pragma once

// The frame of every on-chip command's cmdlet: word 0 the header, word 1 the S-channel address of
// a register or table entry, and behind them the register value or the entry, as many words as
// the descriptor gives it. A command gives its descriptor, its opcode and its values, and sets
// its fields; the frame does the rest, in the same order for every command.

#include <bit>
#include <optional>

#include "chipkit/BcmAsicBase.h"
#include "cmdpipe/SchanCmdBase.h"
#include "mox/Exception.h"
#include "pelo/ChipType.h"
#include "regs/Layout.h"

namespace Hardware::Pelo::AradTcam {

// A descriptor lays its entry out least significant byte first, and a cmdlet holds words in the
// host's byte order: the view over the data words is right on a little-endian host only.
static_assert(std::endian::native == std::endian::little,
              "the data words of a cmdlet are the bytes of a descriptor's entry");

inline constexpr U32 wordBytes = 4;
inline constexpr U32 cmdletFrameWords = 2;  // the header and the address
inline constexpr std::size_t addressWord = 1;
inline constexpr std::size_t dataWord = 2;

// What the commands pass to a descriptor for the flag and the variant, neither of which selects
// anything for these registers.
inline constexpr bool viewFlag = false;
inline constexpr U8 viewVariant = 0;
// No command names the block that it comes from.
inline constexpr U32 noSourceBlock = 0;

// Where a cmdlet for a register or table entry goes, on one chip type.
struct SchanTarget {
  U32 address = 0;
  U8 destinationBlock = 0;
};

// The target of entry `index` of array 0 of the view's table, or of its register with index 0;
// none where the view's chip type has no such table or register.
std::optional<SchanTarget> schanTargetOf(Chipkit::BcmAsicBase const& view, U32 index);

// The condition that a command quotes when the descriptor of `layout` gives no address, in the
// words of its encoder: "ihbTcamResetBlock.getSchanAddress( schanAddr, srcBlk, dstBlk, 0, 0 )".
Mox::String8 addressCheck(Regs::Layout const& layout);

// Zero-fills the command's dwc_write() words of the cmdlet, and returns their number.
U32 clearCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, Cmdpipe::SchanCmdBase const& cmd);

// The width in words of the descriptor's entry or register on the chip type, from its static width
// operation: the assertion "0" where the chip type lacks it.
template <class Register>
U16 widthOf(ChipType chipType) {
  U32 const chip = Mox::numberOf(chipType);
  if constexpr (Register::layout.kind == Regs::Kind::table) {
    return Register::tableWidth(chip, viewVariant);
  } else {
    return Register::regWidth(chip, viewVariant);
  }
}

// The dwc_write of a command that writes the register or entry: the frame and the data words, as
// wide as on `reference`. Every chip type that has the register gives it the same width.
template <class Register>
U32 cmdletWordsOf(ChipType reference = ChipType::model3) {
  return cmdletFrameWords + widthOf<Register>(reference);
}

// The cmdlet of a command that writes one register or table entry, while the command fills it in.
// Making it takes the width for the chip type, asks for the address, clears the cmdlet and writes
// the header and the address; the command then sets the fields through `view`, a view of the
// descriptor over the data words. Each step stops at its assertion when the chip type lacks the
// register or entry.
template <class Register>
class WriteFrame {
 public:
  WriteFrame(Cmdpipe::SchanCmdBase const& cmd, Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
             Cmdpipe::SchanOpcode opcode, U32 index = 0)
      : dataBytes_(wordBytes * widthOf<Register>(chipType)),
        view_(chipType, reinterpret_cast<U8*>(cmdlet + dataWord), static_cast<U16>(dataBytes_),
              viewFlag, viewVariant) {
    std::optional<SchanTarget> const target = schanTargetOf(view_, index);
    MOX_ASSERT_AS(target, addressCheck(Register::layout));
    U32 const cmdletWords = clearCmdlet(cmdlet, cmd);
    // The ring made room for dwc_write() words; the data must stay inside them.
    MOX_ASSERT(dataWord + dataBytes_ / wordBytes <= cmdletWords);
    Cmdpipe::SchanCmdBase::fillCmdletHeader(cmdlet, opcode, noSourceBlock, target->destinationBlock,
                                            dataBytes_);
    cmdlet[addressWord] = target->address;
    address_ = target->address;
  }

  Register& view() { return view_; }
  U32 address() const { return address_; }

 private:
  U32 dataBytes_;
  Register view_;
  U32 address_ = 0;
};

}  // namespace Hardware::Pelo::AradTcam
