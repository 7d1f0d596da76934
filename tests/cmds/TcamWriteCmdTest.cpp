/*
 * Tests the TCAM writes that take their values from a FAP's record, and the base write that they
 * derive from. The base only carries its database, FAP and status, and asserts when asked for a
 * length or a cmdlet. The derived register writes look up the record through the local status at
 * each encoding, so a test can make a command first and change the record afterwards.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "cmds/CmdsFixture.h"

namespace CmdsTest {
namespace {

constexpr Database db5 = db(5);

class TcamWriteCmdTest : public CmdsFixture {
 protected:
  Mox::Ptr<TcamBankBlockOwnerWriteCmd> owner(FapId fapId,
                                             Mox::Ptr<LocalStatus const> const& status) {
    return tcamBankBlockOwnerWriteCmdFactory(faps({0}), platform, db5, fapId, status);
  }
  Mox::Ptr<TcamParityMachineConfigurationWriteCmd> parity(
      FapId fapId, Mox::Ptr<LocalStatus const> const& status) {
    return tcamParityMachineConfigurationWriteCmdFactory(faps({0}), platform, db5, fapId, status);
  }
};

TEST_F(TcamWriteCmdTest, APlainWriteCannotBeEncoded) {
  Mox::Ptr<TcamWriteCmd> const cmd =
      tcamWriteCmdFactory(faps({0}), platform, db5, fap(0), localStatus);
  EXPECT_EQ(cmd->db(), db5);
  EXPECT_EQ(cmd->fapId(), fap(0));
  EXPECT_EQ(cmd->localStatus(), localStatus);
  std::string const unimplemented = "false && \"function must be implemented in derived class\"";
  EXPECT_THAT([&] { cmd->dwc_write(); }, FailsAssertion(unimplemented));
  U32 cmdlet[4] = {};
  EXPECT_THAT([&] { cmd->fillSchanCmdlet(cmdlet, ChipType::model5, 0); },
              FailsAssertion(unimplemented));
}

// The values are those of the FAP's record when the ring encodes the command, not when it was made.
TEST_F(TcamWriteCmdTest, TheRegistersOfAFapGetItsRecordAsItIsWhenEncoded) {
  // Each command is made once and encoded twice, before and after the record changes, so a value
  // stored at creation would fail the second check.
  Mox::Ptr<TcamBankBlockOwnerWriteCmd> const ownerOf95 = owner(fap(95), localStatus);
  Mox::Ptr<TcamParityMachineConfigurationWriteCmd> const parityOf95 = parity(fap(95), localStatus);
  EXPECT_EQ(encode(*ownerOf95, 5), (Words{0x35F80004, 0x524, 0}));
  EXPECT_EQ(encode(*parityOf95, 5), (Words{0x35F80008, 0x52A, 0xFF, 0}));

  record(fap(95)).bankOwnerBitmapIs(0xC000000F);
  // The record names the unallocated banks while the register takes the allocated ones: the
  // complement of 0xFFFF5A5A is 0x0000A5A5, the last word expected below.
  record(fap(95)).unallocatedBanksIs(BankMap(0xFFFF5A5A));
  EXPECT_EQ(encode(*ownerOf95, 5), (Words{0x35F80004, 0x524, 0xC000000F}));
  EXPECT_EQ(encode(*parityOf95, 10), (Words{0x36300008, 0x52A, 0xFF, 0xA5A5}));
}

// Both are made for one FAP whose record the allocation machine keeps.
TEST_F(TcamWriteCmdTest, ARegisterOfAFapWithoutARecordIsRefused) {
  Mox::Ptr<LocalStatus> const withoutResource =
      localStatusFactory("withoutResource", nullptr, nullptr, platform, nullptr);
  // FAP 7 is within the supported range, so only the missing record can refuse it.
  aradTcam->fapResourceStatusDel(fap(7));
  struct Refusal {
    FapId fapId;
    Mox::Ptr<LocalStatus const> status;
    std::string condition;
  };
  std::string const oneFap = "fapId() <= FapId().maxSupported()";
  // Each row breaks one precondition. FAP 96 is the first number beyond the range, as 95 is
  // accepted above, and the all-FAP and null values fail the same comparison.
  for (auto const& [fapId, status, condition] : std::vector<Refusal>{
           {fap(96), localStatus, oneFap},
           {FapId::allFap(), localStatus, oneFap},
           {FapId::null(), localStatus, oneFap},
           {fap(7), localStatus, "record"},
           {fap(0), withoutResource, "resource"},
           {fap(0), nullptr, "localStatus()"},
       }) {
    SCOPED_TRACE(condition);
    EXPECT_THAT([&] { encode(*owner(fapId, status), 5); }, FailsAssertion(condition));
    EXPECT_THAT([&] { encode(*parity(fapId, status), 5); }, FailsAssertion(condition));
  }
}

}  // namespace
}  // namespace CmdsTest
