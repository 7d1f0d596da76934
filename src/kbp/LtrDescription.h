#pragma once

#include <vector>

#include "kbp/LtrInfo.h"
#include "pelo/TcamDbInfo.h"

namespace Hardware::Kbp {

// KPU 0 of every program searches this database, unless a KBP database of the program claims
// KPU 0 itself.
inline constexpr Pelo::AradTcam::Database kpu0DefaultDb = static_cast<Pelo::AradTcam::Database>(35);

// The logical table of search program `programId` as the database information `dbInfos` makes
// it: each database that lives in the KBP and lists the program is searched by its KPU, and where
// two claim one KPU, the one later in `dbInfos` stays. Information that the device cannot search
// is left out, with a trace: a KPU that it lacks, and on a KPU other than 0, a key size other than
// 1 or 3. Refuses a program number above 128 with LtrSet's RangeException.
Mox::Ptr<LtrInfo> ltrDescription(
    U8 programId, std::vector<Mox::Ptr<Pelo::AradTcam::TcamDbInfo const>> const& dbInfos);

}  // namespace Hardware::Kbp
