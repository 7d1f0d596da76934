#pragma once

#include <initializer_list>

#include "cmdpipe/Fapmask.h"

// The mask of the FAPs with these numbers: faps({0, 3}).
inline Cmdpipe::Fapmask faps(std::initializer_list<U32> numbers) {
  Cmdpipe::Fapmask mask;
  for (U32 const number : numbers) mask.fapIdIs(Hardware::Pelo::FapId(number), true);
  return mask;
}
