#pragma once

// The local status that the commands read, and the way to see what a command encodes. The local
// status holds the on-chip record of every supported FAP, as the allocation machine keeps it, and
// the grants and database information that a test gives it.
//   granted(fap(3), db5, 0x2001);
//   EXPECT_EQ(encode(*cmd, 5), (Words{0x25F80004, 0x1C20001A, 0x2001}));

#include <initializer_list>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/TcamCmdRingTypes.h"
#include "support/Capture.h"
#include "support/Fapmasks.h"

namespace CmdsTest {

using namespace Hardware::Pelo;
using namespace Hardware::Pelo::AradTcam;
using Hardware::ChipType;
using Words = std::vector<U32>;
using Chips = std::vector<U32>;

constexpr Database db(U32 number) { return static_cast<Database>(number); }
constexpr FapId fap(U32 number) { return FapId(number); }
constexpr ChipType chip(U32 number) { return static_cast<ChipType>(number); }

// What the buffer holds where no command has written.
inline constexpr U32 unwritten = 0xEEEEEEEE;

// The cmdlet of `cmd` for the chip type: its dwc_write() first words. A word written beyond them
// fails the test.
Words encode(Cmdpipe::SchanCmdBase const& cmd, U32 chipType, U8 coreId = 0);

// The cmdlet that a command encodes on some chip types.
struct Cmdlets {
  Chips chips;
  Words words;
};
void expectCmdlets(Cmdpipe::SchanCmdBase const& cmd, std::vector<Cmdlets> const& layouts);

// Database information as a test writes it; the database is filled in.
struct DbProperties {
  DbKeySize keySize = DbKeySize::smallest;
  U8 profileIndex = 0;
  Database primaryDb = Database::dbNone;
  U8 andBits = 0;
  U8 orBits = 0;
};

class CmdsFixture : public testing::Test {
 protected:
  CmdsFixture();

  // The grant of the database on the FAP, or on all FAPs, in the local status.
  void granted(FapId fapId, Database database, U16 banks);
  Mox::Ptr<TcamDbInfo const> dbInfo(Database database, DbProperties const& properties) const;
  FapAradTcamStatus& record(FapId fapId) const;

  Mox::Ptr<Status> platform = Mox::make<Status>("pelo");
  Mox::Ptr<LocalStatus> localStatus = localStatusFactory(
      "localStatus", Mox::make<TcamDbStatusDir>("status"), Mox::make<GrantStatus>("grantStatus"),
      platform, Mox::make<Mox::Dir>("pmf"));
  Mox::Ptr<AradTcamStatus> aradTcam = aradTcamStatusFactory();

 private:
  U32 nextRequestId_ = 1;
};

// The local status as the commands of FAP 3 find it. Database 5 has profile entry 26, key size 2,
// and-bits 0xB and or-bits 0x5, and shares the banks of database 24. FAP 3 has banks 0 and 13 of
// database 5 and bank 2 of the all-FAP grant of database 24, its owner bits are 0x0123ABCD and
// banks 0 to 3 are allocated.
class Fap3Fixture : public CmdsFixture {
 protected:
  static constexpr Database db5 = db(5);
  static constexpr Database db24 = db(24);

  Fap3Fixture();

  Mox::Ptr<TcamDbInfo const> const db5Info = dbInfo(db5, {.keySize = static_cast<DbKeySize>(2),
                                                          .profileIndex = 26,
                                                          .primaryDb = db24,
                                                          .andBits = 0xB,
                                                          .orBits = 0x5});
  Cmdpipe::Fapmask const mask = faps({3});
};

}  // namespace CmdsTest
