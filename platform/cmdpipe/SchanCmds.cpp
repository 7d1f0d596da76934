/*
 * Numbers a batch's commands from 0 as they are queued; a null command is asserted against before
 * it takes a number.
 */
#include "cmdpipe/SchanCmds.h"

#include "mox/Exception.h"

namespace Cmdpipe {

U32 SchanCmds::cmdEnq(Mox::Ptr<SchanCmd> const& cmd) {
  MOX_ASSERT(cmd);
  U32 const sequence = nextSequence_++;
  cmds_.put(sequence, cmd);
  return sequence;
}

Mox::Ptr<SchanCmds> schanCmdsFactory() { return Mox::make<SchanCmds>(); }

}  // namespace Cmdpipe
