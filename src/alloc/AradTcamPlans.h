#pragma once

// What the on-chip machine decides to program, before any command is made: which FAPs, which
// databases' profiles and which banks. The command batches are built from these.

#include <array>
#include <optional>
#include <vector>

#include "cmdpipe/Fapmask.h"
#include "pelo/TcamDbInfo.h"
#include "types/LocalTcamGrant.h"
#include "types/PeloTcamUtils.h"

namespace Hardware::Pelo::AradTcam {

// Banks to reset on a set of FAPs: reset block with the banks then with 0, and the action-hit
// rows of those among banks 0 to 11.
struct BankReset {
  Cmdpipe::Fapmask faps;
  AradBankMap banks;

  bool operator==(BankReset const&) const = default;
};
using BankResets = std::vector<BankReset>;

// The banks to reset on each FAP 0 to 95.
using FapResets = std::array<AradBankMap, FapId::numSupported>;

// One access and PD profile write of a database.
using ProfileWrite = FapPass;

// The profile entries of a database: its own, and for a 320-bit key the next one, written as the
// key's second half.
struct ProfileEntries {
  DbProfileIndex own;
  std::optional<DbProfileIndex> secondHalf;
};

// Programming a key's grant: the grant that tags the batch, the key's FAPs, and the banks to reset
// on each of them.
struct ProfileUpdatePlan {
  LocalTcamGrant grant;
  Cmdpipe::Fapmask faps;
  FapResets resets{};
};

// Programming a key's grant on the FAPs of one slice, in the order of the batch: the bank block
// owner register of each FAP of the share, the profiles, then the resets.
struct SliceProgramming {
  Cmdpipe::Fapmask share;
  std::vector<Mox::Ptr<TcamDbInfo const>> profiles;  // the key's database, then its group's
  BankResets resets;
  bool resetsExtraBanks = false;  // the hit-indication tables of banks 14 and 15, on FAP type 4
};

// The entries of both profile tables above the highest one in use, to their last.
struct FreeProfileEntries {
  U32 first;
  U32 count;

  bool operator==(FreeProfileEntries const&) const = default;
};

// A profile download to one slice's share: the profiles, then the initialisation of the free
// entries of both profile tables.
struct SliceDownload {
  Cmdpipe::Fapmask share;
  std::vector<Mox::Ptr<TcamDbInfo const>> profiles;
  std::optional<FreeProfileEntries> freeEntries;  // none when the tables are in use to their end
};

// The reset of a FAP's unallocated banks.
struct UnallocatedBanksReset {
  AradBankMap banks;        // within what the FAP's type has
  bool wholeTcam = false;   // all 16 banks: action-hit rows in blocks of four and tables _24 to _27
  bool extraBanks = false;  // and, on FAP type 4, the tables of banks 14 and 15
};

}  // namespace Hardware::Pelo::AradTcam
