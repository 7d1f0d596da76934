#pragma once

#include "cmdpipe/SchanCmdBase.h"
#include "mox/Reflected.h"

namespace Cmdpipe {

// A command for a set of FAPs, which a batch carries to the ring.
class SchanCmd : public SchanCmdBase {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  explicit SchanCmd(Fapmask const& fapmaskIn) : fapmask_(fapmaskIn) {}

  Fapmask fapmask() const override { return fapmask_; }

 private:
  Fapmask fapmask_;
};

}  // namespace Cmdpipe
