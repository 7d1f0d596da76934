/*
 * Builds the table of one search program by starting from a default for KPU 0 and laying the
 * suitable database records over it in their given order. Records that do not concern the program
 * are skipped silently, and those the device cannot search leave a trace.
 */
#include "kbp/LtrDescription.h"

#include "kbp/KbpCmdRingTypesUnit.h"
#include "kbp/KeyLayout.h"

namespace Hardware::Kbp {
namespace {

using Pelo::AradTcam::DbStorage;
using Pelo::AradTcam::TcamDbInfo;

// Why the device cannot search the database on its KPU; empty where it can.
Mox::String8 unsearchable(TcamDbInfo const& info) {
  if (info.kpu().value() >= Kpu::numUnits) return "the KBP has KPUs 0 to 3";
  // KPU 0 is exempt because its key is a fixed 6 bytes, whatever the key size of its database.
  if (info.kpu() != Kpu(0) && keyLayoutOf(info.keySize()) == nullptr) {
    return Mox::concat("key size ", info.keySize(), " is neither 1 nor 3");
  }
  return {};
}

}  // namespace

Mox::Ptr<LtrInfo> ltrDescription(U8 programId,
                                 std::vector<Mox::Ptr<TcamDbInfo const>> const& dbInfos) {
  Mox::Ptr<LtrInfo> const ltrInfo = ltrInfoFactory(LtrSet(programId));
  // Must precede the loop, or the default would replace a database that claims KPU 0.
  ltrInfo->dbIs(Kpu(0), kpu0DefaultDb);
  for (Mox::Ptr<TcamDbInfo const> const& info : dbInfos) {
    // The null test comes first because the others read through the pointer.
    bool const searches =
        info && info->storage() == DbStorage::kbp && info->program().contains(programId);
    if (!searches) continue;
    Pelo::AradTcam::Database const db = info->db();
    if (Mox::String8 const why = unsearchable(*info); !why.empty()) {
      MOX_TRACE(0, "ltrInfo ltr:", ltrInfo->ltr(), " kpu:", info->kpu(), " db:", db,
                " left out: ", why);
      continue;
    }
    MOX_TRACE(8, "ltrInfo ltr:", ltrInfo->ltr(), " kpu:", info->kpu(), " db:", db);
    ltrInfo->dbIs(info->kpu(), db);
  }
  return ltrInfo;
}

}  // namespace Hardware::Kbp
