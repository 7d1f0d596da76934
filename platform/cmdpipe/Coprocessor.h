#pragma once

#include <tuple>

#include "cmdpipe/Fapmask.h"
#include "mox/Record.h"

namespace Cmdpipe {

// A processor that works command rings for the FAPs of its mask. The all-zero record, which a
// status gives for a name it does not hold, is not valid.
class Coprocessor {
 public:
  static constexpr char const* typeName = "Cmdpipe::Coprocessor";
  static constexpr auto fields() {
    return std::tuple{
        Mox::Field{"valid", &Coprocessor::valid_},
        Mox::Field{"coprocessorId", &Coprocessor::coprocessorId_},
        Mox::Field{"genId", &Coprocessor::genId_},
        Mox::Field{"fapmask", &Coprocessor::fapmask_},
    };
  }

  Coprocessor() = default;
  // A working coprocessor. `genId` tells its restarts apart.
  Coprocessor(U32 coprocessorId, U64 genId, Fapmask const& fapmask)
      : valid_(true), coprocessorId_(coprocessorId), genId_(genId), fapmask_(fapmask) {}

  bool valid() const { return valid_; }
  U32 coprocessorId() const { return coprocessorId_; }
  U64 genId() const { return genId_; }
  Fapmask const& fapmask() const { return fapmask_; }

  bool operator==(Coprocessor const&) const = default;

 private:
  bool valid_ = false;
  U32 coprocessorId_ = 0;
  U64 genId_ = 0;
  Fapmask fapmask_;
};

using Mox::operator<<;

}  // namespace Cmdpipe
