/*
 * Checks the header word that starts a cmdlet, in both directions: fillCmdletHeader packs opcode,
 * blocks and byte count, and SchanHeader::of takes them apart again. Each case compares with a
 * literal word, so the two cannot agree on a wrong layout.
 */
#include <gmock/gmock.h>

#include "cmdpipe/SchanCmdBase.h"
#include "support/Capture.h"

namespace {

using Cmdpipe::SchanCmdBase;
using Cmdpipe::SchanHeader;
using Cmdpipe::SchanOpcode;

struct HeaderCase {
  SchanOpcode opcode;
  U32 sourceBlock;
  U32 destinationBlock;
  U32 dataBytes;
  U32 word;
};

class SchanHeaderWordTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(SchanHeaderWordTest, TheHeaderWordHoldsEachFieldInItsPlace) {
  HeaderCase const c = GetParam();
  // The second word is preset to show that only the first is written.
  U32 cmdlet[2] = {0, 0xFFFFFFFF};
  SchanCmdBase::fillCmdletHeader(cmdlet, c.opcode, c.sourceBlock, c.destinationBlock, c.dataBytes);
  EXPECT_EQ(cmdlet[0], c.word);
  EXPECT_EQ(cmdlet[1], 0xFFFFFFFF);

  SchanHeader const decoded = SchanHeader::of(c.word);
  EXPECT_EQ(decoded.opcode, c.opcode);
  EXPECT_EQ(decoded.sourceBlock, c.sourceBlock);
  EXPECT_EQ(decoded.destinationBlock, c.destinationBlock);
  EXPECT_EQ(decoded.dataBytes, c.dataBytes);
}

// The opcode starts at bit 26, the destination block at 19, the source block at 12 and the byte
// count at 0. In the third case 13 << 26, 53 << 19, 5 << 12 and 4 add up to 0x35A85004. The last
// case fills each field to its maximum and gets all ones, so the fields leave no unused bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchanHeaderWordTest,
    testing::Values(HeaderCase{SchanOpcode::tableWrite, 0, 53, 8, 0x25A80008},
                    HeaderCase{SchanOpcode::registerWrite, 0, 70, 4, 0x36300004},
                    HeaderCase{SchanOpcode::registerWrite, 5, 53, 4, 0x35A85004},
                    HeaderCase{SchanOpcode::registerRead, 0, 63, 0, 0x2DF80000},
                    HeaderCase{SchanOpcode::dmaTableWrite, 0, 63, 0, 0x19F80000},
                    HeaderCase{SchanOpcode::kbpRegisterWrite, 0, 17, 64, 0x58880040},
                    HeaderCase{SchanOpcode::nop, 0, 0, 0, 0xEC000000},
                    HeaderCase{static_cast<SchanOpcode>(0x3F), 0x7F, 0x7F, 0xFFF, 0xFFFFFFFF}));

TEST(SchanHeaderTest, ANumberWiderThanItsFieldFailsAnAssertion) {
  U32 cmdlet[1] = {};
  // Each call goes one past the largest value of a field: 127 for blocks, 4095 for bytes, 63 for
  // opcodes.
  EXPECT_THAT([&] { SchanCmdBase::fillCmdletHeader(cmdlet, SchanOpcode::nop, 0, 128, 0); },
              FailsAssertion("destinationBlock <= maxBlock"));
  EXPECT_THAT([&] { SchanCmdBase::fillCmdletHeader(cmdlet, SchanOpcode::nop, 128, 0, 0); },
              FailsAssertion("sourceBlock <= maxBlock"));
  EXPECT_THAT([&] { SchanCmdBase::fillCmdletHeader(cmdlet, SchanOpcode::nop, 0, 0, 4096); },
              FailsAssertion("dataBytes <= maxDataBytes"));
  EXPECT_THAT(
      [&] { SchanCmdBase::fillCmdletHeader(cmdlet, static_cast<SchanOpcode>(64), 0, 0, 0); },
      FailsAssertion("static_cast<U32>(opcode) <= maxOpcode"));
  // The checks come before the write, so a failed call leaves the word as it was.
  EXPECT_EQ(cmdlet[0], 0U);
}

}  // namespace
