/*
 * Packs a grant's banks into one 64-bit word and compares two such words bit by bit, to find which
 * banks a key gives up and which it takes.
 */
#include "agent/HandOver.h"

namespace Hardware::Pelo::AradTcam {
namespace {

constexpr unsigned kbpTcamShift = 16;
constexpr unsigned kbpLsnShift = 48;

}  // namespace

Holding holdingOf(TcamGrant const& grant, Kbp::UdaInfos const& records) {
  // Each value is widened to 64 bits before it is shifted, so that no high bit is lost. KBP TCAM
  // bank 3, for example, becomes bit 16 + 3 = 19.
  Holding const onChipAndKbp = Holding{grant.allocation().value()} |
                               Holding{grant.kbpTcamAllocation().value()} << kbpTcamShift;
  // A grant with on-chip banks alone has bits 16 to 63 clear, and the records are not consulted
  // for it.
  if (grant.kbpTcamAllocation().empty() && grant.kbpLsnAllocation().empty()) return onChipAndKbp;
  return onChipAndKbp | Holding{Kbp::heldLsnBanks(grant, records).value()} << kbpLsnShift;
}

HandOver handOverOf(TcamGrant const& published, Kbp::UdaInfos const& publishedRecords,
                    TcamGrant const& newer, Kbp::UdaInfos const& localRecords) {
  Holding const before = holdingOf(published, publishedRecords);
  Holding const after = holdingOf(newer, localRecords);
  // With on-chip banks 0 and 1 before and 1 and 2 after, the words are 0b011 and 0b110: gives is
  // 0b001, takes is 0b100, and bank 1 is in neither.
  return {before & ~after, after & ~before};
}

}  // namespace Hardware::Pelo::AradTcam
