/*
 * Packs a cmdlet's header into its first word, asserting that no field spills into its neighbour.
 */
#include "cmdpipe/SchanCmdBase.h"

#include "mox/Exception.h"

namespace Cmdpipe {

U32 SchanHeader::word() const {
  constexpr U32 maxOpcode = 0x3F;
  MOX_ASSERT(static_cast<U32>(opcode) <= maxOpcode);
  MOX_ASSERT(sourceBlock <= maxBlock);
  MOX_ASSERT(destinationBlock <= maxBlock);
  MOX_ASSERT(dataBytes <= maxDataBytes);
  // A registerRead (11) with both blocks 0 and 4 data bytes gives 11 << 26 | 4, or 0x2C000004.
  return static_cast<U32>(opcode) << 26 | destinationBlock << 19 | sourceBlock << 12 | dataBytes;
}

void SchanCmdBase::fillCmdletHeader(SchanCmdletBuf* cmdlet, SchanOpcode opcode, U32 sourceBlock,
                                    U32 destinationBlock, U32 dataBytes) {
  cmdlet[0] = SchanHeader{opcode, sourceBlock, destinationBlock, dataBytes}.word();
}

}  // namespace Cmdpipe
