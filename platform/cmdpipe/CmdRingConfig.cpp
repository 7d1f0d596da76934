#include "cmdpipe/CmdRingConfig.h"

#include "mox/Exception.h"

namespace Cmdpipe {

void CmdRingConfig::doCmdBatchEnq(Mox::Ptr<SchanCmds> const& batch) {
  MOX_ASSERT(batch);
  cmdBatch_.enq(batch);
  notify(cmdBatchAttr, &NotifieeConst::onCmdBatchEnq, batch);
  notify(cmdBatchAttr, &NotifieeConst::onCmdBatch);
}

Mox::Ptr<SchanCmds> CmdRingConfig::cmdBatchDeq() {
  Mox::Ptr<SchanCmds> batch = cmdBatch_.deq();
  if (batch) notify(cmdBatchAttr, &NotifieeConst::onCmdBatch);
  return batch;
}

}  // namespace Cmdpipe
