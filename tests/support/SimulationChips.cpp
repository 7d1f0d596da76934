// What the chips hold, decoded from the commands that they received, against what is published:
// the bank owner registers and profiles of each FAP, and the blocks and logical tables of its KBP.
// The addresses and words are those of the data sheets and the KBP's register sheet, never the
// agent's descriptors.

#include <array>
#include <map>
#include <set>

#include "support/SimulationChecks.h"
#include "support/SimulationTerms.h"

namespace AgentTest {
namespace {

// What the access profile of a database holds for its banks: two action bits per bank, for the
// first bank of each pair of a 320-bit key, and the second entry of such a key one bank up.
U32 actionBitsOf(AradBankMap banks, bool pairs, bool secondEntry) {
  U32 bits = 0;
  for (unsigned const bank : banks) {
    if (!pairs || bank % 2 == 0) bits |= 3U << (ownerFieldBits * bank);
  }
  return secondEntry ? bits << 2 : bits;
}

// The PD profile names the banks, the first of each pair among banks 0 to 11 for a 320-bit key.
U32 pdBitsOf(AradBankMap banks, bool pairs, bool secondEntry) {
  constexpr U32 secondsOfFirstFitPairs = 0xAAA;
  U32 bits = banks.value();
  if (!pairs) return bits;
  bits &= ~secondsOfFirstFitPairs;
  return secondEntry ? bits << 1 : bits;
}

// Where the KBP keeps what the agent programs, by device address, as its register sheet lays it
// out: the block registers lie 32 apart, those of logical table n 0x100 * n above table 0's, and
// the key constructions of KPU k 2 * k above KPU 0's.
constexpr U32 kbpLowPowerMode = 0x10;
constexpr U32 kbpUdaConfiguration = 0x11;
constexpr U32 kbpBlockConfiguration = 0x1000;
constexpr U32 kbpBlockSpacing = 32;
constexpr U32 kbpBlocksPerBank = 8;
constexpr U32 ltrBlockSelect = 0x8000;          // 4 registers, a byte for each of 8 banks
constexpr U32 ltrSuperblockKpuSelect = 0x8004;  // 2 bits of KPU for each bank
constexpr U32 ltrParallelSearch = 0x8008;       // 8 registers, 16 bits for each of 4 banks
constexpr U32 ltrKeyConstruction0 = 0x8020;
constexpr U32 ltrSpacing = 0x100;
constexpr U32 kpuSpacing = 2;
constexpr U32 kbpTcamBanks = 28;
constexpr U32 allUdaBlocks = 0xFFFF;
constexpr U32 kpus = 4;
constexpr U32 kpuBits = 2;
constexpr U64 everyBlockOfABank = 0xFF;
constexpr U64 kpuEightTimes = 0x5555;  // a bank's parallel search select repeats its KPU
// KPU 0 builds the first 6 bytes of the search key, whatever its database.
constexpr U32 kpu0KeyBytes = 6;
constexpr U64 kpu0KeyConstruction = 5U << 7;

// How the KBP holds a key of one size: its bytes in the search key and their segments, the width
// code of its blocks and log2 of the UDA memory of a block.
struct KbpKey {
  U32 bytes;
  std::vector<U32> segments;
  U32 blockWidth;
  U32 blockShift;
};

KbpKey const& kbpKeyOf(DbKeySize keySize) {
  static KbpKey const pair{20, {16, 4}, 1, 12};
  static KbpKey const wide{40, {16, 16, 8}, 2, 11};
  return keySize == DbKeySize::bits320 ? wide : pair;
}

// Key construction 0: each segment's start byte in 7 bits and its length less one in 4.
U64 keyConstructionOf(U32 start, std::vector<U32> const& segments) {
  U64 value = 0;
  unsigned bit = 0;
  for (U32 const length : segments) {
    value |= U64{start} << bit | U64{length - 1} << (bit + 7);
    start += length;
    bit += 11;
  }
  return value;
}

// A block enabled, of the key's width, its results where its bank's UDA bank holds them.
U64 blockConfigurationOf(KbpKey const& key, U32 uda, U32 block) {
  constexpr U32 udaBankShift = 14;
  constexpr U32 baseShift = 9;
  U32 const base = ((uda << udaBankShift) + (block << key.blockShift)) >> baseShift;
  return 1 | key.blockWidth << 1 | U64{base} << 8;
}

}  // namespace

// After a drain the chips hold what is published, on every FAP that a download has reached since
// its card came, or that has been there since the history began; a FAP's KBP is checked where a
// published grant in force there has KBP TCAM banks, since only those batches write it.
void SimulationChecks::checkChipsArePublished() {
  for (CardCase const& card : cardCases()) {
    if (!present(theSwitch(), card)) continue;
    for (U32 const number : card.faps) {
      if (blank_.contains(number)) continue;
      checkChip(fap(number), card);
      bool const kbpBanks = std::ranges::any_of(dbCases(), [&](DbCase const& dbCase) {
        return dbCase.kind == Kind::kbpTcam &&
               !kbpGrantInForce(fap(number), dbCase.db()).kbpTcamAllocation().empty();
      });
      if (kbpBanks) checkKbp(fap(number));
    }
  }
}

void SimulationChecks::checkChips() {
  for (CardCase const& card : cardCases()) {
    for (U32 const number : card.faps) {
      if (downloaded_.contains(number)) {
        checkChip(fap(number), card);
        checkKbp(fap(number));
      } else {
        fail(Mox::concat("FAP ", number, " was not downloaded for the new coprocessor generation"));
      }
    }
  }
}

// A profile shows the FAP's own grant of the database, else the all-FAP one, with the grant of
// the database whose banks it shares. A failed grant is published without being programmed, so
// where a FAP's own grant of the database, or of the database whose banks it shares, failed
// before it held a bank, the profile still shows the all-FAP grant that was programmed last; the
// check passes over it. The owner fields of a reserved bank of the system databases are left
// out: whichever of them took the bank last wrote them, and the bank stays with the other when
// that one lets it go.
void SimulationChecks::checkChip(FapId fapId, CardCase const& card) {
  ChipLayout const& layout = layoutOf(card.chipType);
  Sim::Chip const& chip = *theSwitch().chassis()->chip(fapId);
  auto const word = [&](U32 address) {
    Sim::Chip::Words const words = chip.entry(blockOf(address), address);
    return words.empty() ? 0 : words.front();
  };
  GrantStatus const& published = *theSwitch().grantStatus();
  auto const grantOn = [&](Database database) {
    TcamGrant const own = published.grant({fapId, database});
    return own != TcamGrant() ? own : published.grant({allFaps, database});
  };
  U32 const actionMask =
      layout.banks == 16 ? 0xFFFFFFFF : (1U << (ownerFieldBits * layout.banks)) - 1;
  U32 const pdMask = (1U << layout.banks) - 1;
  for (DbCase const& dbCase : dbCases()) {
    TcamDbInfo::Properties const& info = dbCase.info;
    bool const stale = failedWithoutBanks(published.grant({fapId, info.db})) ||
                       (info.primaryDb != Database::dbNone &&
                        failedWithoutBanks(published.grant({fapId, info.primaryDb})));
    if (info.storage != DbStorage::onChip || stale) continue;
    AradBankMap banks = grantOn(info.db).allocation();
    if (info.primaryDb != Database::dbNone) banks |= grantOn(info.primaryDb).allocation();
    bool const pairs = info.keySize == DbKeySize::bits320;
    for (bool const second : pairs ? std::vector{false, true} : std::vector{false}) {
      U32 const index = info.profileIndex.value() + (second ? 1 : 0);
      U32 const action = word(layout.accessProfile + index) & actionMask;
      U32 const pd = word(layout.pdProfile + index) & pdMask;
      if (action != (actionBitsOf(banks, pairs, second) & actionMask) ||
          pd != (pdBitsOf(banks, pairs, second) & pdMask)) {
        fail(Mox::concat("FAP ", fapId, " has the access and PD profiles ", hex(action), " and ",
                         hex(pd), " at entry ", index, " for db ", Mox::numberOf(info.db),
                         ", where the published grants give it banks ", hex(banks.value()), ", by ",
                         textOf(grantOn(info.db))));
      }
    }
  }
  U32 const owners = word(layout.bankOwner);
  std::map<unsigned, std::vector<Database>> holders;
  for (auto const& [key, grant] : published.grant()) {
    if (grant.requestId() == 0 || !covers(key, fapId)) continue;
    for (unsigned const bank : grant.allocation()) holders[bank].push_back(key.db());
  }
  for (auto const& [bank, dbs] : holders) {
    bool const sharedReserved =
        systemDb(dbs.front()) && caseOf(dbs.front()).info.reservedBank.has(bank);
    if (bank >= layout.banks || dbs.size() != 1 || sharedReserved) continue;
    U32 const field = owners >> (ownerFieldBits * bank) & 3;
    if (field != Mox::numberOf(caseOf(dbs.front()).info.ownerBits)) {
      fail(Mox::concat("FAP ", fapId, " has owner code ", field, " for bank ", bank,
                       ", which the published grant of db ", Mox::numberOf(dbs.front()),
                       " holds, of owner code ",
                       Mox::numberOf(caseOf(dbs.front()).info.ownerBits)));
    }
  }
}

// What the KBP of a FAP searches, decoded from what the ring wrote: each logical table selects
// the banks of the grants in force there of the databases that it searches, each by its KPU, and
// builds their keys; each block of those banks is configured for its database's keys and finds
// its results in its bank's published UDA bank. A grant in force is the FAP's own, else the
// all-FAP one; the download at the end of the history wrote every FAP's tables.
void SimulationChecks::checkKbp(FapId fapId) {
  Sim::Chip const& chip = *theSwitch().chassis()->chip(fapId);
  auto const value = [&](U32 address) {
    return chip.kbpRegister(address).value_or(Sim::Chip::KbpValue{}).low;
  };
  if (value(kbpLowPowerMode) != 0 || value(kbpUdaConfiguration) != allUdaBlocks) {
    fail(Mox::concat("the KBP of FAP ", fapId, " is in low-power mode or has UDA blocks off"));
  }
  std::set<U8> programs;
  for (DbCase const& dbCase : dbCases()) {
    if (dbCase.info.storage == DbStorage::kbp)
      programs.insert(dbCase.info.programs.begin(), dbCase.info.programs.end());
  }
  for (U8 const program : programs) checkLtr(fapId, program, chip);
  checkKbpBlocks(fapId, chip);
}

void SimulationChecks::checkLtr(FapId fapId, U8 program, Sim::Chip const& chip) {
  std::map<U32, DbCase const*> byKpu;
  for (DbCase const& dbCase : dbCases()) {
    auto const& programs = dbCase.info.programs;
    if (dbCase.info.storage == DbStorage::kbp &&
        std::ranges::find(programs, program) != programs.end()) {
      byKpu[dbCase.info.kpu.value()] = &dbCase;
    }
  }
  U32 const table = program * ltrSpacing;
  auto const value = [&](U32 address) {
    return chip.kbpRegister(table + address).value_or(Sim::Chip::KbpValue{}).low;
  };
  // Whether the table selects the banks of these grants, one for each KPU's database.
  auto const selectsGrants = [&](std::map<U32, TcamGrant> const& grants) {
    std::array<U64, kbpTcamBanks> kpuOfBank{};
    std::array<bool, kbpTcamBanks> selected{};
    for (auto const& [kpu, grant] : grants) {
      for (unsigned const bank : grant.kbpTcamAllocation()) {
        if (bank >= kbpTcamBanks) continue;
        selected.at(bank) = true;
        kpuOfBank.at(bank) = kpu;
      }
    }
    U64 superblock = 0;
    std::array<U64, 4> blockSelects{};
    std::array<U64, 8> parallelSearches{};
    for (unsigned bank = 0; bank < kbpTcamBanks; ++bank) {
      if (!selected.at(bank)) continue;
      superblock |= kpuOfBank.at(bank) << (kpuBits * bank);
      blockSelects.at(bank / 8) |= everyBlockOfABank << (8 * (bank % 8));
      parallelSearches.at(bank / 4) |= kpuOfBank.at(bank) * kpuEightTimes << (16 * (bank % 4));
    }
    bool selects = value(ltrSuperblockKpuSelect) == superblock;
    for (U32 reg = 0; reg < blockSelects.size(); ++reg) {
      selects = selects && value(ltrBlockSelect + reg) == blockSelects.at(reg);
    }
    for (U32 reg = 0; reg < parallelSearches.size(); ++reg) {
      selects = selects && value(ltrParallelSearch + reg) == parallelSearches.at(reg);
    }
    return selects;
  };
  // A failure is not programmed: where the FAP's own grant of a database failed before it held a
  // bank, the table may still select the all-FAP grant's banks that the last programming showed.
  std::map<U32, TcamGrant> inForce;
  std::map<U32, TcamGrant> formerly;
  GrantStatus const& published = *theSwitch().grantStatus();
  for (auto const& [kpu, dbCase] : byKpu) {
    inForce[kpu] = kbpGrantInForce(fapId, dbCase->db());
    bool const failedBare = inForce[kpu].failed() && inForce[kpu].kbpTcamAllocation().empty() &&
                            inForce[kpu].tcamReqKey().fapId() == fapId;
    formerly[kpu] = failedBare ? published.grant({allFaps, dbCase->db()}) : inForce[kpu];
  }
  U64 superblock = 0;
  for (auto const& [kpu, grant] : inForce) {
    for (unsigned const bank : grant.kbpTcamAllocation()) {
      if (bank < kbpTcamBanks) superblock |= U64{kpu} << (kpuBits * bank);
    }
  }
  bool const selects = selectsGrants(inForce) || selectsGrants(formerly);
  if (!selects) {
    std::string grants;
    for (auto const& [kpu, grant] : inForce) {
      grants += Mox::concat("; on KPU ", kpu, ", ", textOf(grant));
    }
    fail(Mox::concat("logical table ", U32{program}, " of the KBP of FAP ", fapId,
                     " selects other banks than the grants in force there, superblock KPUs ",
                     hex(value(ltrSuperblockKpuSelect)), " where they give ", hex(superblock),
                     grants));
  }
  U32 keyStart = kpu0KeyBytes;
  for (U32 kpu = 0; kpu < kpus; ++kpu) {
    U64 expected = kpu == 0 ? kpu0KeyConstruction : 0;
    if (auto const found = byKpu.find(kpu); kpu != 0 && found != byKpu.end()) {
      KbpKey const& key = kbpKeyOf(found->second->info.keySize);
      expected = keyConstructionOf(keyStart, key.segments);
      keyStart += key.bytes;
    }
    if (value(ltrKeyConstruction0 + kpu * kpuSpacing) != expected) {
      fail(Mox::concat("logical table ", U32{program}, " of the KBP of FAP ", fapId,
                       " builds another key on KPU ", kpu));
    }
  }
}

// The FAP's own published grant of the database, else the all-FAP one.
TcamGrant SimulationChecks::kbpGrantInForce(FapId fapId, Database database) {
  GrantStatus const& published = *theSwitch().grantStatus();
  TcamGrant const own = published.grant({fapId, database});
  return own != TcamGrant() ? own : published.grant({allFaps, database});
}

void SimulationChecks::checkKbpBlocks(FapId fapId, Sim::Chip const& chip) {
  GrantStatus const& published = *theSwitch().grantStatus();
  for (DbCase const& dbCase : dbCases()) {
    if (dbCase.kind != Kind::kbpTcam) continue;
    KbpKey const& key = kbpKeyOf(dbCase.info.keySize);
    for (unsigned const bank : kbpGrantInForce(fapId, dbCase.db()).kbpTcamAllocation()) {
      KbpTcamUdaInfo const uda = published.udaInfo(Hardware::Kbp::TcamBank(static_cast<U8>(bank)));
      if (uda.db() != dbCase.db()) {
        fail(Mox::concat("KBP bank ", bank, " of db ", Mox::numberOf(dbCase.db()), " on FAP ",
                         fapId, " has the published UDA information of db ",
                         Mox::numberOf(uda.db())));
        continue;
      }
      for (U32 block = 0; block < kbpBlocksPerBank; ++block) {
        U32 const address =
            kbpBlockConfiguration + (bank * kbpBlocksPerBank + block) * kbpBlockSpacing;
        U64 const written = chip.kbpRegister(address).value_or(Sim::Chip::KbpValue{}).low;
        if (written != blockConfigurationOf(key, uda.uda().value(), block)) {
          fail(Mox::concat("block ", block, " of KBP bank ", bank, " of db ",
                           Mox::numberOf(dbCase.db()), " on FAP ", fapId, " is configured as ",
                           hex(written), " for UDA bank ", uda.uda().value()));
        }
      }
    }
  }
}

}  // namespace AgentTest
