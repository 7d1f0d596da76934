#pragma once

#include "chipkit/AsicBase.h"

namespace Chipkit {

// A descriptor of a register or table that commands reach over the chip's S-channel.
class BcmAsicBase : public AsicBase {
 public:
  using AsicBase::AsicBase;

  // The S-channel address of entry `tableEntry` of array `arrayIndex` (0 for a register), and the
  // source and destination blocks of a command for it. False, with the outputs untouched, where the
  // descriptor's chip type and variant have no such register or table.
  virtual bool getSchanAddress(U32& schanAddr, U8& srcBlk, U8& dstBlk, U16 identifier,
                               U32 tableEntry, U16 arrayIndex) const = 0;
};

}  // namespace Chipkit
