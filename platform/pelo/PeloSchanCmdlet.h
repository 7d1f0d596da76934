#pragma once

#include <utility>

#include "cmdpipe/SchanCmd.h"
#include "mox/Reflected.h"
#include "pelo/Status.h"

namespace Hardware::Pelo {

// The base of every command to the forwarding chips. It learns which of its FAPs are there, and
// their chip types, from the platform's status when the ring takes it up.
class PeloSchanCmdlet : public Cmdpipe::SchanCmd {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }

  PeloSchanCmdlet(Cmdpipe::Fapmask const& fapmaskIn, Mox::Ptr<Status const> peloStatus)
      : SchanCmd(fapmaskIn), peloStatus_(std::move(peloStatus)) {}

  // The present FAPs of its mask by chip type. A command without a status cannot say.
  Cmdpipe::FapmaskTypes fapMaskTypesList() const override;

 private:
  Mox::Ptr<Status const> peloStatus_;
};

}  // namespace Hardware::Pelo
