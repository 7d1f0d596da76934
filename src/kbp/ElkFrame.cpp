#include "kbp/ElkFrame.h"

#include <algorithm>

#include "mox/Exception.h"

namespace Hardware::Kbp {
namespace {

// The second word of every KBP write, behind the header.
constexpr U32 secondWord = 0xFD;

Mox::String8 nameOf(ReplayName const& name) {
  return name.number ? Mox::concat(name.text, *name.number, name.tail) : Mox::String8(name.text);
}

}  // namespace

namespace Frame {

U8* bytesOf(Cmdpipe::SchanCmdletBuf* cmdlet) { return reinterpret_cast<U8*>(cmdlet); }

void noAddress(std::string_view registerName, bool isArray) {
  Mox::String8 const view = Mox::concat("kbp", registerName);
  Mox::assertionFailed(Mox::concat(view, ".getSchanAddress( kbpAddr, srcBlk, dstBlk, 0, 0",
                                   isArray ? ", regNum() )" : " )"),
                       __FILE__, __func__);
}

void layOut(Cmdpipe::SchanCmdletBuf* cmdlet, IlkDataHeader& header, U8 dstBlk, U32 kbpAddr) {
  std::fill_n(bytesOf(cmdlet), headerBytes + ElkWriteCmd::elkDataBytes, U8{0});
  Cmdpipe::SchanCmdBase::fillCmdletHeader(cmdlet, Cmdpipe::SchanOpcode::kbpRegisterWrite, 0, dstBlk,
                                          ElkWriteCmd::elkDataBytes);
  cmdlet[1] = secondWord;
  header.deviceAddressIs(kbpAddr);
}

void trace(ElkWriteCmd const& cmd, std::string_view className, U32 kbpAddr,
           Mox::String8 const& items) {
  Mox::traceHelper(_defaultTraceHandle(), traceLevel, "fillSchanCmdlet",
                   Mox::concat("# ", className, " fapmask:", cmd.fapmask(), " address:0x",
                               Mox::hex(kbpAddr), items));
}

void finish(U8* bytes, ReplayName const& name) {
  if (cmdHandle().enabled(traceLevel)) [[unlikely]] {
    printWriteCmd(bytes + ilkHeaderByte, bytes + imageByte, nameOf(name));
  }
  doByteSwap(bytes + ilkHeaderByte, bytes + imageByte);
}

}  // namespace Frame
}  // namespace Hardware::Kbp
