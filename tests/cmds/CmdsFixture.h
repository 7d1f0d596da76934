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

}  // namespace CmdsTest
