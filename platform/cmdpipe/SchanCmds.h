#pragma once

#include "cmdpipe/SchanCmd.h"
#include "mox/HashMap.h"
#include "mox/Reflected.h"

namespace Cmdpipe {

class CmdRingSm;

// A batch: commands that the ring runs in the order they were queued and reports completed as a
// whole. Its creator fills it and queues it on a ring configuration, and changes it no more; the
// ring gives it back through the paired ring status.
class SchanCmds : public Mox::PtrInterface {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  using Cmds = Mox::HashMap<U32, Mox::Ptr<SchanCmd>, Mox::KeyOrder>;  // by sequence number

  SchanCmds() = default;

  // Appends a command and returns its sequence number, one above the last one's.
  U32 cmdEnq(Mox::Ptr<SchanCmd> const& cmd);
  Cmds const& cmd() const { return cmds_; }
  U32 cmdCount() const { return static_cast<U32>(cmds_.size()); }

  // How many times a FAP did not get a cmdlet of this batch carried out: its command could not
  // fill it or take its answer, or its chip refused it. 0 for a batch that went through whole;
  // final once the batch is reported completed.
  U32 refusals() const { return refusals_; }

 private:
  friend class CmdRingSm;

  Cmds cmds_;
  U32 nextSequence_ = 0;
  U32 refusals_ = 0;
};

Mox::Ptr<SchanCmds> schanCmdsFactory();

}  // namespace Cmdpipe
