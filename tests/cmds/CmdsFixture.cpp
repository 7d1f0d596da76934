/*
 * Builds the local status that commands read and compares what they encode with expected words.
 * The constructors fill localStatus and aradTcam, tests adjust them through granted() and
 * record(), and expectCmdlets() then runs encode() for each listed chip type.
 */
#include "cmds/CmdsFixture.h"

#include <array>
#include <string>

#include "mox/Concat.h"

namespace CmdsTest {
namespace {

// Must exceed the longest cmdlet under test, because the words left over are what encode()
// inspects for overruns.
constexpr std::size_t bufferWords = 8;

// Failure text in hexadecimal, since GoogleTest prints the vector's numbers in decimal.
std::string inHex(Words const& words) {
  std::string text;
  for (U32 const word : words) text += Mox::concat(" 0x", Mox::hex(word));
  return text;
}

}  // namespace

Words encode(Cmdpipe::SchanCmdBase const& cmd, U32 chipType, U8 coreId) {
  std::array<U32, bufferWords> buffer{};
  buffer.fill(unwritten);
  U32 const words = cmd.dwc_write();
  EXPECT_LE(words, bufferWords);
  cmd.fillSchanCmdlet(buffer.data(), chip(chipType), coreId);
  // With a dwc_write() of 3, words 3 to 7 must still hold the marker.
  for (std::size_t beyond = words; beyond < bufferWords; ++beyond) {
    EXPECT_EQ(buffer[beyond], unwritten) << "word " << beyond << " for chip type " << chipType;
  }
  return {buffer.begin(), buffer.begin() + words};
}

void expectCmdlets(Cmdpipe::SchanCmdBase const& cmd, std::vector<Cmdlets> const& layouts) {
  for (Cmdlets const& layout : layouts) {
    for (U32 const chipType : layout.chips) {
      SCOPED_TRACE(testing::Message() << "chip type " << chipType);
      Words const cmdlet = encode(cmd, chipType);
      EXPECT_EQ(cmdlet, layout.words) << inHex(cmdlet) << " against" << inHex(layout.words);
    }
  }
}

CmdsFixture::CmdsFixture() {
  localStatus->resourceIs(aradTcam);
  // record() relies on this: a FAP has a record to find only because one is added here for it.
  for (FapId const fapId : AllFapIdIter()) {
    aradTcam->fapResourceStatusIs(fapAradTcamStatusFactory(fapId));
  }
}

// Each call takes a fresh request identifier, counting from 1. Granting the same key again
// replaces its banks: after 0x1 and then 0x6, a command encodes 0x6.
void CmdsFixture::granted(FapId fapId, Database database, U16 banks) {
  localStatus->grantIs(LocalTcamGrant(TcamGrant({fapId, database}, nextRequestId_++, "acl",
                                                TcamAllocationResult::granted, AradBankMap(banks),
                                                {}, {}, OlmTcam::TcamKeyVersion(1))));
}

Mox::Ptr<TcamDbInfo const> CmdsFixture::dbInfo(Database database,
                                               DbProperties const& properties) const {
  return Mox::make<TcamDbInfo>(TcamDbInfo::Properties{
      .db = database,
      .keySize = properties.keySize,
      .profileIndex = DbProfileIndex(properties.profileIndex),
      .primaryDb = properties.primaryDb,
      .andBits = properties.andBits,
      .orBits = properties.orBits,
  });
}

// The reference stays valid after the local pointer goes because aradTcam holds the record, so a
// change made through it is what commands read next.
FapAradTcamStatus& CmdsFixture::record(FapId fapId) const {
  auto const found = Mox::dynamicCast<FapAradTcamStatus>(aradTcam->fapResourceStatus(fapId));
  EXPECT_TRUE(found);
  return *found;
}

Fap3Fixture::Fap3Fixture() {
  granted(fap(3), db5, 0x2001);
  granted(FapId::allFap(), db24, 0x0004);
  record(fap(3)).bankOwnerBitmapIs(0x0123ABCD);
  // A set bit means a free bank: 0xFFFF0 has bits 0 to 3 clear, which makes those four banks the
  // allocated ones.
  record(fap(3)).unallocatedBanksIs(BankMap(0xFFFF0));
}

}  // namespace CmdsTest
