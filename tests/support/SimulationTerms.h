#pragma once

// What the files of the simulation share: where the chips keep what the agent programs, and the
// plain facts about grants and the cast that the checks and the watches read.

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/SimulationCast.h"

namespace AgentTest {

using Hardware::ChipType;

// Where the chips keep what the agent programs, as their data sheets lay it out.
struct ChipLayout {
  ChipType chipType;
  U32 resetBlock;
  U32 bankOwner;
  U32 accessProfile;  // plus the profile index
  U32 pdProfile;      // plus the profile index
  unsigned banks;
};

inline constexpr ChipLayout chipLayouts[] = {
    {ChipType::model3, 0x303, 0x304, 0x19d0000, 0x19e0000, 14},
    {ChipType::model5, 0x523, 0x524, 0x1c100000, 0x1c200000, 16},
};

inline ChipLayout const& layoutOf(ChipType chipType) {
  for (ChipLayout const& layout : chipLayouts) {
    if (layout.chipType == chipType) return layout;
  }
  throw std::logic_error("the cast has a chip without a layout");
}

inline constexpr U32 ownerFieldBits = 2;
inline constexpr U32 lsnUdaBanks = 32;
inline constexpr Database systemDbs[] = {Database::dbSystem, Database::dbSystem6};

inline BankMap allocationOf(TcamGrant const& grant, Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return BankMap(grant.kbpTcamAllocation().value());
    case Kind::kbpLsn: return BankMap(grant.kbpLsnAllocation().value());
    default: return BankMap(grant.allocation().value());
  }
}

inline char const* nameOf(Kind kind) {
  switch (kind) {
    case Kind::kbpTcam: return "KBP TCAM";
    case Kind::kbpLsn: return "LSN";
    default: return "on-chip";
  }
}

inline U32 numberOf(FapId fapId) { return fapId.isAllFap() ? allFapsNumber : fapId.value(); }

inline bool covers(TcamReqKey const& key, FapId fapId) {
  return key.fapId().isAllFap() || key.fapId() == fapId;
}

inline std::string hex(U64 value) {
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

// A grant as a failure names it.
inline std::string textOf(TcamGrant const& grant) {
  if (grant.requestId() == 0) return "no grant";
  TcamReqKey const& key = grant.tcamReqKey();
  return Mox::concat("the grant of db ", Mox::numberOf(key.db()), " on FAP ", numberOf(key.fapId()),
                     " to request ", grant.requestId(), " of ", grant.owner(), ", error code ",
                     Mox::numberOf(grant.errorCode()), ", banks ", hex(grant.allocation().value()),
                     ", KBP TCAM banks ", hex(grant.kbpTcamAllocation().value()), ", LSN banks ",
                     hex(grant.kbpLsnAllocation().value()));
}

inline std::string listOf(std::vector<U32> const& numbers) {
  std::string text;
  for (U32 const number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
  return text;
}

inline DbCase const& caseOf(Database database) {
  for (DbCase const& dbCase : dbCases()) {
    if (dbCase.db() == database) return dbCase;
  }
  throw std::logic_error("a database outside the cast");
}

// The UDA banks that serve one KBP TCAM bank: two neighbours for key size 1, one for key size 3.
inline std::vector<U32> udaBanksOf(KbpTcamUdaInfo const& info) {
  U32 const first = info.uda().value();
  if (caseOf(info.db()).info.keySize == DbKeySize::udaPair) return {first, first + 1};
  return {first};
}

inline bool failedWithoutBanks(TcamGrant const& grant) {
  return grant.requestId() != 0 && grant.failed() && grant.allocation().empty();
}

inline bool systemDb(Database database) {
  return std::ranges::find(systemDbs, database) != std::end(systemDbs);
}

// The system databases take their reserved banks whoever holds them, so two of them share one.
inline bool mayShare(Database held, Database taker, unsigned bank) {
  return systemDb(held) && systemDb(taker) && caseOf(held).info.reservedBank.has(bank) &&
         caseOf(taker).info.reservedBank.has(bank);
}

}  // namespace AgentTest
