#include "kbp/NopWriteCmd.h"

#include <algorithm>

namespace Hardware::Kbp {
namespace {

constexpr U32 cmdletWords = 2;

}  // namespace

U32 NopWriteCmd::dwc_write() const { return cmdletWords; }

void NopWriteCmd::fillSchanCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, ChipType /*chipType*/,
                                  U8 /*coreId*/) const {
  std::fill_n(cmdlet, cmdletWords, U32{0});
  fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::nop, 0, 0, 0);
}

Mox::Ptr<NopWriteCmd> nopWriteCmdFactory(Cmdpipe::Fapmask const& fapmaskIn,
                                         Mox::Ptr<Pelo::Status const> const& peloStatus) {
  return Mox::make<NopWriteCmd>(fapmaskIn, peloStatus);
}

}  // namespace Hardware::Kbp
