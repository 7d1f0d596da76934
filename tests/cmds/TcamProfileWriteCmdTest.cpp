#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/CmdsFixture.h"

namespace CmdsTest {
namespace {

constexpr Database db5 = db(5);
constexpr Database db6 = db(6);
constexpr Database db24 = db(24);
constexpr DbKeySize bits320 = DbKeySize::bits320;

// The two profile writes of a database with profile entry 26 on FAP 3, encoded for chip type 5,
// whose entries hold banks 0 to 15.
class TcamProfileWriteCmdTest : public CmdsFixture {
 protected:
  struct Profiles {
    Words access;
    Words pd;
  };

  Profiles profiles(FapId fapId, Database database, DbProperties const& properties,
                    DbProfileIndex index = {}, bool secondHalf = false) {
    Mox::Ptr<TcamDbInfo const> const info = dbInfo(database, properties);
    auto const access =
        tcamAccessProfileWriteCmdFactory(faps({3}), platform, database, fapId, localStatus, info);
    auto const pd =
        tcamPdProfileWriteCmdFactory(faps({3}), platform, database, fapId, localStatus, info);
    access->profileIndexIs(index);
    access->nextProfileFor320bitKeyIs(secondHalf);
    pd->profileIndexIs(index);
    pd->nextProfileFor320bitKeyIs(secondHalf);
    return {encode(*access, 5), encode(*pd, 5)};
  }
};

// A 320-bit key takes pairs of banks. Its first profile shows the even bank of each pair in the
// action bitmap; the PD bitmap drops the odd banks of the pairs up to bank 11 only. Its second
// profile shows them one bank higher. Any other key is shifted in the action bitmap alone.
TEST_F(TcamProfileWriteCmdTest, TheBitmapsOfTheGrantedBanks) {
  struct Row {
    U16 granted;
    DbKeySize keySize;
    bool secondHalf;
    U32 actionBitmap;
    U32 pdBitmap;
  };
  // clang-format off
  std::vector<Row> const rows = {
      // granted  key size                     second  action      PD
      {0x0001,    DbKeySize::udaPair,          false,  0x00000003, 0x0001},
      {0x0006,    DbKeySize::udaPair,          false,  0x0000003C, 0x0006},
      {0x0003,    bits320,                     false,  0x00000003, 0x0001},
      {0x0003,    bits320,                     true,   0x0000000C, 0x0002},
      {0x0F00,    bits320,                     false,  0x00330000, 0x0500},
      {0x0F00,    bits320,                     true,   0x00CC0000, 0x0A00},
      {0x3000,    bits320,                     false,  0x03000000, 0x3000},
      {0x3000,    bits320,                     true,   0x0C000000, 0x6000},
      {0xFFFF,    bits320,                     false,  0x33333333, 0xF555},
      {0xFFFF,    bits320,                     true,   0xCCCCCCCC, 0xEAAA},
      {0xFFFF,    DbKeySize::udaPair,          false,  0xFFFFFFFF, 0xFFFF},
      {0x8000,    DbKeySize::udaPair,          true,   0x00000000, 0x8000},
  };
  // clang-format on
  for (Row const& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "banks 0x" << std::hex << row.granted << " second half " << row.secondHalf);
    granted(fap(3), db5, row.granted);
    Profiles const written = profiles(fap(3), db5, {.keySize = row.keySize, .profileIndex = 26},
                                      DbProfileIndex(26), row.secondHalf);
    U32 const keySize = Mox::numberOf(row.keySize);
    EXPECT_EQ(written.access, (Words{0x25F80008, 0x1C10001A, row.actionBitmap, keySize}));
    EXPECT_EQ(written.pd, (Words{0x25F80004, 0x1C20001A, row.pdBitmap}));
  }

  // Bank 15 of a full grant moves past the entry's 16 bits, and the trace still shows it.
  granted(fap(3), db5, 0xFFFF);
  TraceCapture capture({2});
  profiles(fap(3), db5, {.keySize = bits320}, DbProfileIndex(27), true);
  EXPECT_THAT(capture.take(),
              testing::Contains("TcamPdProfileWriteCmd::fillSchanCmdlet address: 0x1c20001b "
                                "bitmap: 0x1eaaa"));
}

// The grant is read when the command is encoded: the FAP's own, else the all-FAP one, else none;
// with the banks that its primary database has in the same way.
TEST_F(TcamProfileWriteCmdTest, TheBitmapIsTheGrantOfTheMomentWithItsPrimaryDatabase) {
  granted(fap(3), db5, 0x0002);
  granted(FapId::allFap(), db5, 0x0200);
  granted(FapId::allFap(), db24, 0x0010);
  DbProperties const shares = {.profileIndex = 26, .primaryDb = db24};
  Mox::Ptr<TcamPdProfileWriteCmd> const pd = tcamPdProfileWriteCmdFactory(
      faps({3}), platform, db5, fap(3), localStatus, dbInfo(db5, shares));
  EXPECT_EQ(encode(*pd, 5), (Words{0x25F80004, 0x1C20001A, 0x0012}));

  granted(fap(3), db5, 0x0006);
  EXPECT_EQ(encode(*pd, 5), (Words{0x25F80004, 0x1C20001A, 0x0016}));

  EXPECT_EQ(profiles(fap(7), db5, shares).pd, (Words{0x25F80004, 0x1C20001A, 0x0210}));
  EXPECT_EQ(profiles(FapId::allFap(), db5, shares).pd, (Words{0x25F80004, 0x1C20001A, 0x0210}));
}

// Database 0 stands for no primary database, and is not looked up. Without a grant, the entries
// still say how the database's keys are formed.
TEST_F(TcamProfileWriteCmdTest, ADatabaseWithoutAGrantWritesNoBanks) {
  granted(fap(3), db(0), 0x0100);
  Profiles const written =
      profiles(fap(3), db6, {.keySize = bits320, .profileIndex = 26, .andBits = 1, .orBits = 2});
  EXPECT_EQ(written.access, (Words{0x25F80008, 0x1C10001A, 0, 0x10B}));
  EXPECT_EQ(written.pd, (Words{0x25F80004, 0x1C20001A, 0}));
}

// 0 stands for the database's own entry; any other index is written as it is.
TEST_F(TcamProfileWriteCmdTest, TheEntryIsTheProfileIndexWhereOneIsGiven) {
  granted(fap(3), db5, 0x0001);
  DbProperties const own = {.profileIndex = 26};
  EXPECT_EQ(profiles(fap(3), db5, own).access, (Words{0x25F80008, 0x1C10001A, 3, 0}));
  EXPECT_EQ(profiles(fap(3), db5, own, DbProfileIndex(26)).pd, (Words{0x25F80004, 0x1C20001A, 1}));
  EXPECT_EQ(profiles(fap(3), db5, own, DbProfileIndex(3)).access,
            (Words{0x25F80008, 0x1C100003, 3, 0}));
  EXPECT_EQ(profiles(fap(3), db5, own, DbProfileIndex(3)).pd, (Words{0x25F80004, 0x1C200003, 1}));
}

TEST_F(TcamProfileWriteCmdTest, AWriteWithoutItsStatusOrInformationIsRefused) {
  Mox::Ptr<TcamDbInfo const> const info = dbInfo(db5, {});
  std::vector<std::pair<Mox::Ptr<Cmdpipe::SchanCmd>, std::string>> const refused = {
      {tcamAccessProfileWriteCmdFactory(faps({3}), platform, db5, fap(3), localStatus, nullptr),
       "dbInfo()"},
      {tcamPdProfileWriteCmdFactory(faps({3}), platform, db5, fap(3), localStatus, nullptr),
       "dbInfo()"},
      {tcamAccessProfileWriteCmdFactory(faps({3}), platform, db5, fap(3), nullptr, info),
       "localStatus()"},
      {tcamPdProfileWriteCmdFactory(faps({3}), platform, db5, fap(3), nullptr, info),
       "localStatus()"},
  };
  for (auto const& [cmd, condition] : refused) {
    EXPECT_THAT([&] { encode(*cmd, 5); }, FailsAssertion(condition));
  }
}

}  // namespace
}  // namespace CmdsTest
