/*
 * Pins the exact text and level of the trace lines and assertion messages that descriptor
 * accessors produce, with the access profile table as the sample. The fixture lays a view for chip
 * type 5 over a local entry. Trace tests open a capture for chosen levels, call accessors and
 * compare what `take()` hands back; taking also empties the capture, so one capture can serve
 * several steps. The failure test compares whole messages.
 */
#include <gmock/gmock.h>

#include "regs/DescriptorCases.h"
#include "regs/IhbTcamAccessProfileTable.h"
#include "regs/PeloTcamMetaInfo.h"

namespace {

using namespace RegsTest;
using testing::ElementsAre;
using testing::IsEmpty;
using D = Hardware::IhbTcamAccessProfileTable;

class PeloTcamMetaInfoTest : public testing::Test {
 protected:
  Entry entry;
  // Declared after `entry` because members are initialised in declaration order and the view
  // points into the entry's bytes.
  D view = on<D>(5, entry.bytes.data(), 8);
};

TEST_F(PeloTcamMetaInfoTest, EachAccessorTracesItsSignature) {
  TraceCapture trace({0, 8}, "PeloTcamMetaInfo");
  view._orIs(1);
  view.keySize();
  view._orLen();
  view.actionBitmapOffset();
  view.fieldOffset(38);
  view.getAllFields();
  // The match is on order and count, so a second line from any of these six calls would fail it.
  EXPECT_THAT(
      trace.take(),
      ElementsAre("void Hardware::IhbTcamAccessProfileTable::_orIs(U8) chipType: 5 variant: 0",
                  "U8 Hardware::IhbTcamAccessProfileTable::keySize() const chipType: 5 variant: 0",
                  "U16 Hardware::IhbTcamAccessProfileTable::_orLen() const chipType: 5 variant: 0",
                  "U16 Hardware::IhbTcamAccessProfileTable::actionBitmapOffset() const chipType: 5 "
                  "variant: 0",
                  "virtual U16 Hardware::IhbTcamAccessProfileTable::fieldOffset(U32) const "
                  "chipType: 5 variant: 0",
                  "U64 Hardware::IhbTcamAccessProfileTable::getAllFields() const chipType: 5 "
                  "variant: 0"));
}

// An operation that calls another accessor adds that one's line; only setField64 traces at 0.
TEST_F(PeloTcamMetaInfoTest, NestedCallsTraceTwice) {
  TraceCapture trace({8}, "PeloTcamMetaInfo");
  view.isKeySizeValid();
  EXPECT_THAT(trace.take(),
              ElementsAre("bool Hardware::IhbTcamAccessProfileTable::isKeySizeValid() const "
                          "chipType: 5 variant: 0",
                          "U16 Hardware::IhbTcamAccessProfileTable::keySizeLen() const chipType: 5 "
                          "variant: 0"));
  view.fieldWidth(4);
  // One line means that `fieldWidth` answers without going through another traced accessor. Taking
  // it here also clears the capture for the next step.
  EXPECT_EQ(trace.take().size(), 1);
  view.getField64(4);
  EXPECT_THAT(trace.take(),
              ElementsAre("virtual U64 Hardware::IhbTcamAccessProfileTable::getField64(U32) const "
                          "chipType: 5 variant: 0 chipField: 4",
                          "U8 Hardware::IhbTcamAccessProfileTable::keySize() const chipType: 5 "
                          "variant: 0"));
  // The capture listens at level 8 alone, so `setField64`'s own line at level 0 is missing and
  // just the setter it hands the value to appears.
  view.setField64(4, 1);
  EXPECT_THAT(trace.take(), ElementsAre("void Hardware::IhbTcamAccessProfileTable::keySizeIs(U8) "
                                        "chipType: 5 variant: 0"));
}

TEST_F(PeloTcamMetaInfoTest, SetField64TracesAtLevel0) {
  TraceCapture trace({0}, "PeloTcamMetaInfo");
  view.setField64(0, 1);
  view.actionBitmap();
  EXPECT_THAT(trace.take(),
              ElementsAre("virtual void Hardware::IhbTcamAccessProfileTable::setField64(U32, U64) "
                          "chipType: 5 variant: 0"));
}

// The framework gets the operation's short name beside the line.
TEST_F(PeloTcamMetaInfoTest, LinesCarryTheShortName) {
  std::vector<std::string> names;
  Mox::TraceSink const former = Mox::traceSinkIs([&](Mox::TraceLine const& line) {
    if (line.facility == "PeloTcamMetaInfo") names.emplace_back(line.function);
  });
  Mox::traceLevelIs("PeloTcamMetaInfo", 8, true);
  view.is_andValid();
  view.getField64(39);
  Mox::traceLevelIs("PeloTcamMetaInfo", 8, false);
  // The sink holds a reference to the local `names`, so the former sink must be back before this
  // test returns.
  Mox::traceSinkIs(former);
  EXPECT_THAT(names, ElementsAre("is_andValid", "_andLen", "getField64", "_or"));
}

TEST_F(PeloTcamMetaInfoTest, SizesAndAddressesTraceNothing) {
  // Both levels are on, so an empty capture shows that these operations are silent rather than
  // filtered out.
  TraceCapture trace({0, 8}, "PeloTcamMetaInfo");
  U32 address = 0;
  U8 src = 0;
  U8 dst = 0;
  view.width();
  view.entries();
  view.getSchanAddress(address, src, dst, 0, 0, 0);
  EXPECT_THAT(trace.take(), IsEmpty());
}

// A failure names where it comes from and the operation, and quotes the condition.
TEST_F(PeloTcamMetaInfoTest, FailuresQuoteTheCondition) {
  auto const fails = [](std::string const& message) {
    return testing::ThrowsMessage<Mox::AssertionFailure>(testing::StrEq(message));
  };
  // The limit is 0x3, which makes 4 the smallest value refused.
  EXPECT_THAT([&] { view.keySizeIs(4); },
              fails("PeloTcamMetaInfo: void Hardware::IhbTcamAccessProfileTable::keySizeIs(U8): "
                    "Assertion `keySize <= 0x3' failed."));
  EXPECT_THAT(
      [] { D::entries(9, 1); },
      fails("PeloTcamMetaInfo: static U32 Hardware::IhbTcamAccessProfileTable::entries(U32, "
            "U8): Assertion `variant == 0' failed."));
  // Field 5 is `phase`, which chip type 5 lacks. The getter by number fails in `getField64`
  // itself, while the setter by number gets as far as `phaseIs`, so that is the operation its
  // message names.
  EXPECT_THAT([&] { view.getField64(5); },
              fails("PeloTcamMetaInfo: virtual U64 Hardware::IhbTcamAccessProfileTable::getField64("
                    "U32) const: Assertion `0' failed."));
  EXPECT_THAT([&] { view.setField64(5, 0); },
              fails("PeloTcamMetaInfo: void Hardware::IhbTcamAccessProfileTable::phaseIs(U8): "
                    "Assertion `0' failed."));
}

}  // namespace
