/*
 * Builds the small chassis on which the KBP command tests run and carries their commands out on a
 * simulated chip. The base constructor sets up two slices; a test then adds the database
 * information, grants and UDA banks from which the commands take their contents. FrameFixture does
 * this once for the database and banks shared by the frame and reflection tests.
 */
#include "kbp/KbpCmdFixture.h"

namespace KbpTest {
namespace {

void slice(Status& platform, Mox::Dir& pmfInfo, std::string const& name,
           std::initializer_list<U32> numbers) {
  for (U32 const number : numbers) {
    platform.fapIs(fap(number), name + "/" + std::to_string(number), FapType::banks16,
                   ChipType::model5);
  }
  platform.fapmaskForSliceIs(name, faps(numbers));
  pmfInfo.entityIs<Mox::Dir>(name)->entityIs<TcamDbStatusDir>(TcamDbStatusDir::entryName);
}

}  // namespace

KbpCmdFixture::KbpCmdFixture() {
  slice(*platform, *pmfInfo, "slice1", {0, 1});
  slice(*platform, *pmfInfo, "slice2", {2, 3});
}

KbpCmdFixture::~KbpCmdFixture() = default;

void KbpCmdFixture::dbInfo(std::string const& slice, Database database, DbKeySize keySize, U8 kpu,
                           std::vector<U8> programs, DbStorage storage) {
  // An empty name selects the common information; another name must be that of a slice set up by
  // the constructor.
  TcamDbStatusDir& status = slice.empty() ? *common : *sliceDbStatus(*pmfInfo, slice);
  status.dbInfoIs({.db = database,
                   .storage = storage,
                   .keySize = keySize,
                   .kpu = Kpu(kpu),
                   .programs = std::move(programs)});
}

void KbpCmdFixture::grant(FapId fapId, Database database, U32 kbpTcamBanks) {
  // Bit n of kbpTcamBanks grants bank n, so 0x200009 stands for banks 0, 3 and 21.
  localStatus->grantIs(LocalTcamGrant({fapId, database}, 1, "acl", TcamAllocationResult::granted,
                                      {}, TcamBankMap(kbpTcamBanks), {}, OlmTcam::TcamKeyVersion(1),
                                      {}));
}

void KbpCmdFixture::uda(U8 tcamBank, Database database, U16 udaBank) {
  tcamStatus->udaInfoIs(KbpTcamUdaInfo(database, 1, TcamBank(tcamBank), UdaBank(udaBank)));
}

Mox::Ptr<LtrInfo> KbpCmdFixture::table(U8 ltr,
                                       std::initializer_list<std::pair<U8, U32>> databases) {
  Mox::Ptr<LtrInfo> const info = ltrInfoFactory(LtrSet(ltr));
  for (auto const& [kpu, database] : databases) info->dbIs(Kpu(kpu), db(database));
  return info;
}

Words KbpCmdFixture::encode(Cmdpipe::SchanCmd const& cmd, ChipType chipType) {
  Words cmdlet(cmd.dwc_write() + 1, unwritten);
  cmd.fillSchanCmdlet(cmdlet.data(), chipType, 0);
  return cmdlet;
}

std::optional<KbpValue> KbpCmdFixture::written(Cmdpipe::SchanCmd const& cmd, U32 address) {
  Words cmdlet = encode(cmd);
  // The chip is to receive just the words of the command, so the extra guard word is dropped.
  cmdlet.pop_back();
  chip.cmdletIs(cmdlet, {});
  return chip.kbpRegister(address);
}

FrameFixture::FrameFixture() {
  dbInfo("slice1", db(5), DbKeySize::udaPair, 1, {5});
  grant(allFaps, db(5), 0x200009);
  uda(3, db(5), 40);
}

Mox::Ptr<BlockNConfigurationWriteCmd> FrameFixture::block29() {
  // Bank 3 has the blocks 24 to 31, eight per bank, so its block 5 is block 29.
  return blockNConfigurationWriteCmdFactory(faps({0}), platform, db(5), localStatus, tcamStatus,
                                            TcamBank(3), 5, true);
}

}  // namespace KbpTest
