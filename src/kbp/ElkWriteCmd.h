#pragma once

#include "mox/Reflected.h"
#include "mox/Trace.h"
#include "pelo/PeloSchanCmdlet.h"

namespace Hardware::Kbp {

// One write of an 80-bit register of the KBP behind each FAP of its mask. Its cmdlet is 18 words:
// the header, a fixed word, and 64 data bytes that end in the register's value and in the ILKN
// header that names the register, both most significant byte first. A command is fixed once made;
// the batch that carries it owns it until the ring has run it. Each encoding traces the write and
// gives its replay line, where those facilities are on.
class ElkWriteCmd : public Pelo::PeloSchanCmdlet {
 public:
  static Mox::MoxType* _fwkType();
  Mox::MoxType* fwkType() const override { return _fwkType(); }
  using GenericIf_ = Mox::GenericIfOf<ElkWriteCmd>;
  using _Type = Mox::TypeOf<ElkWriteCmd>;

  static constexpr U32 elkDataBytes = 64;  // behind the header and the fixed word
  static constexpr U32 dataOffset = 50;    // of the register's value, within those bytes
  static constexpr U32 hdrOffset = 60;     // of the ILKN header, within them
  static constexpr U32 regWidth = 10;      // bytes of the register's value

  using PeloSchanCmdlet::PeloSchanCmdlet;

  U32 dwc_write() const final;

 protected:
  // The FAP whose database information decides what a write holds: the first of the mask.
  Pelo::FapId firstFap() const;
  // `value`, or RangeException with `rangeError` where it is above `max`.
  static U8 checkedArgument(U8 value, U8 max, char const* rangeError);
};

// Where the replay lines go: each KBP write as one line, its bytes in the order of the wire.
constexpr auto cmdHandle = Mox::traceHandle<"KbpSchanCmd", "KbpCmdRingTypes">;

// Reverses the 4 bytes of the ILKN header and the 10 of the register's value in place, which puts
// both from the views' order into the wire's.
void doByteSwap(U8* header, U8* image);

// The replay line of a write whose header and value are still in the views' order.
void printWriteCmd(U8 const* header, U8 const* image, Mox::String8 const& name);

}  // namespace Hardware::Kbp
