/*
 * Adds a coprocessor name to the batch only if it is new; copNameIs puts one without that check.
 */
#include "cmds/TcamDownloadCmds.h"

#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {

TcamDownloadCmds::MoxCopName TcamDownloadCmds::newCopName(Mox::String8 const& name, bool value) {
  MOX_ASSERT(!copName_.contains(name));
  copName_.put(name, value);
  return {name, value};
}

Mox::Ptr<TcamDownloadCmds> tcamDownloadCmdsFactory() { return Mox::make<TcamDownloadCmds>(); }

}  // namespace Hardware::Pelo::AradTcam
