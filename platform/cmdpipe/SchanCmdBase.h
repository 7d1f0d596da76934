#pragma once

#include <vector>

#include "cmdpipe/Fapmask.h"
#include "mox/PtrInterface.h"
#include "mox/Reflected.h"
#include "pelo/ChipType.h"

namespace Cmdpipe {

// A cmdlet is a run of 32-bit words in the host's byte order: the header, then what its opcode
// says. A command gets a pointer to its first word.
using SchanCmdletBuf = U32;

// What a cmdlet asks of a chip.
enum class SchanOpcode : U32 {
  dmaTableWrite = 6,      // entries of a table from host memory, described in words 1 to 4
  tableWrite = 9,         // word 1 the address of a table entry, then the entry
  registerRead = 11,      // word 1 the address; the chip answers with the register
  registerWrite = 13,     // word 1 the address, then the value
  kbpRegisterWrite = 22,  // a register of the external TCAM, behind a fixed word 1
  nop = 59,
};

// Word 0 of every cmdlet: the opcode in bits 26 to 31, the destination block in bits 19 to 25, the
// source block in bits 12 to 18 and the length of the data behind the header in bytes, up to 4095,
// in bits 0 to 11.
struct SchanHeader {
  static constexpr U32 maxBlock = 0x7F;
  static constexpr U32 maxDataBytes = 0xFFF;

  SchanOpcode opcode;
  U32 sourceBlock;
  U32 destinationBlock;
  U32 dataBytes;

  static constexpr SchanHeader of(U32 word) {
    return {static_cast<SchanOpcode>(word >> 26), word >> 12 & maxBlock, word >> 19 & maxBlock,
            word & maxDataBytes};
  }
  // Asserts that each number fits its field.
  U32 word() const;
};

// The FAPs of one chip type among those of a command.
struct FapmaskType {
  Hardware::ChipType chipType;
  Fapmask fapmask;

  bool operator==(FapmaskType const&) const = default;
};
using FapmaskTypes = std::vector<FapmaskType>;

// What the ring asks of a command when its batch's turn comes. For every chip type among the
// command's FAPs, it sizes one cmdlet, has the command fill it in the ring, hands it to those FAPs
// and gives each FAP's answer back. What a command throws refuses its cmdlet.
class SchanCmdBase : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  // The length of the cmdlet in words, the header included.
  virtual U32 dwc_write() const = 0;
  // The length of the answer that each chip gives, in words; 0 for a command that needs none.
  virtual U32 dwc_read() const { return 0; }
  // The FAPs to which the command goes.
  virtual Fapmask fapmask() const = 0;
  // The answer of one FAP, dwc_read words long.
  virtual void readRespFromBuf(Hardware::Pelo::FapId /*fap*/, SchanCmdletBuf const* /*answer*/) {}
  // The FAPs that take a cmdlet, by chip type, in the order of their lowest FAP. A FAP that is
  // not there is left out, which is no refusal.
  virtual FapmaskTypes fapMaskTypesList() const = 0;
  // Writes exactly dwc_write words from `cmdlet` on for a chip of `chipType`; `coreId` is the core
  // of the chip that the cmdlet is for.
  virtual void fillSchanCmdlet(SchanCmdletBuf* cmdlet, Hardware::ChipType chipType,
                               U8 coreId) const = 0;

  static void fillCmdletHeader(SchanCmdletBuf* cmdlet, SchanOpcode opcode, U32 sourceBlock,
                               U32 destinationBlock, U32 dataBytes);
};

}  // namespace Cmdpipe
