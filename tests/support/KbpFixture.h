#pragma once

// The allocation fixture with the two KBP machines. A test reads as a story:
//   put(allFaps, W, 2);
//   EXPECT_EQ(uda(1), 226U);
// W has key size 1, so each of its banks takes two UDA banks; N has key size 3 and takes one.

#include <string>

#include "kbp/KbpLsnSm.h"
#include "kbp/KbpTcamSm.h"
#include "support/AllocFixture.h"

namespace KbpTest {

using namespace AllocTest;
using Hardware::Kbp::LsnSm;
using Hardware::Kbp::TcamSm;

inline constexpr Database W = db(40);
inline constexpr Database N = db(41);
inline constexpr char silentClient[] = "fib";

class KbpFixture : public AllocFixture {
 protected:
  // W and N are KBP databases in the common information, on KPUs 1 and 2, and program 1 searches
  // both.
  KbpFixture();
  ~KbpFixture() override;

  // The published state that a restarted agent finds. Its grants are those of a client that has no
  // directory, and so keeps them.
  void publishedKbp(FapId fapId, Database database, U32 requestId, U32 kbpTcamBanks,
                    U8 kbpLsnBanks = 0, U32 keyVersion = 0);
  void publishedUda(U8 bank, Database database, U16 uda);

  // Builds the KBP machines, then the rest as the agent does. They share nothing with the on-chip
  // machine, which is built after them here.
  void start();

  // A request for `numBanks` KBP TCAM banks, or LSN banks, under a new request identifier.
  void put(FapId fapId, Database database, U32 numBanks, U32 inUse = 0,
           std::string const& client = "acl");
  void putLsn(FapId fapId, Database database, U32 numBanks, U8 inUse = 0,
              std::string const& client = "acl");

  U32 kbpAllocation(FapId fapId, Database database) const;
  U32 lsnAllocation(FapId fapId, Database database) const;
  // The published free banks of a FAP.
  U32 kbpFree(FapId fapId) const;
  U32 lsnFree(FapId fapId) const;
  // The published UDA bank of a KBP TCAM bank; none when it has no record.
  std::optional<U32> uda(U8 bank) const;
  U32 udaMap(U8 lsn) const;

  Mox::Ptr<Hardware::Kbp::TcamStatus> tcamStatus = Hardware::Kbp::tcamStatusFactory();
  Mox::Ptr<Hardware::Kbp::LsnStatus> lsnStatus = Hardware::Kbp::lsnStatusFactory();
  Mox::Ptr<TcamSm> kbpTcam;
  Mox::Ptr<LsnSm> kbpLsn;

 private:
  void request(FapId fapId, Database database, TcamRequest const& banks, std::string const& client);

  U32 nextRequestId_ = 1;
};

}  // namespace KbpTest
