#include "cmds/CmdletFrame.h"

#include <algorithm>
#include <string_view>

#include "mox/Concat.h"

namespace Hardware::Pelo::AradTcam {

std::optional<SchanTarget> schanTargetOf(Chipkit::BcmAsicBase const& view, U32 index) {
  constexpr U16 identifier = 0;
  constexpr U16 arrayIndex = 0;
  U32 schanAddr = 0;
  U8 srcBlk = 0;  // the block that the command comes from, which the chips do not ask for
  U8 dstBlk = 0;
  if (!view.getSchanAddress(schanAddr, srcBlk, dstBlk, identifier, index, arrayIndex)) {
    return std::nullopt;
  }
  return SchanTarget{schanAddr, dstBlk};
}

// The encoder names its view after the descriptor's class, and the entry it asks for after its
// index, or 0 for a register.
Mox::String8 addressCheck(Regs::Layout const& layout) {
  std::string_view className = layout.name;
  className.remove_prefix(className.rfind(':') + 1);
  Mox::String8 viewName(className);
  if (!viewName.empty() && viewName.front() >= 'A' && viewName.front() <= 'Z') {
    viewName.front() = static_cast<char>(viewName.front() - 'A' + 'a');
  }
  bool const isTable = layout.kind == Regs::Kind::table;
  return Mox::concat(viewName, ".getSchanAddress( schanAddr, srcBlk, dstBlk, 0, ",
                     isTable ? "index.value()" : "0", " )");
}

U32 clearCmdlet(Cmdpipe::SchanCmdletBuf* cmdlet, Cmdpipe::SchanCmdBase const& cmd) {
  U32 const words = cmd.dwc_write();
  std::fill_n(cmdlet, words, 0);
  return words;
}

}  // namespace Hardware::Pelo::AradTcam
