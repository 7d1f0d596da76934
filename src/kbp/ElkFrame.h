#pragma once

// How a KBP register write is laid into its cmdlet. Only the unit's source files include this.

#include <optional>
#include <string_view>

#include "kbp/ElkWriteCmd.h"
#include "kbp/KbpCmdRingTypesUnit.h"
#include "pelo/IlkDataHeader.h"

namespace Hardware::Kbp {

// A register's name in the replay line: its text, and where it has one, a number and the rest.
struct ReplayName {
  std::string_view text;
  std::optional<U32> number = std::nullopt;
  std::string_view tail = {};
};

namespace Frame {

inline constexpr unsigned traceLevel = 2;
inline constexpr U32 wordBytes = 4;
inline constexpr U32 headerBytes = 2 * wordBytes;  // the cmdlet's header and the fixed word
inline constexpr U32 imageByte = headerBytes + ElkWriteCmd::dataOffset;
inline constexpr U32 ilkHeaderByte = headerBytes + ElkWriteCmd::hdrOffset;
static_assert(imageByte + ElkWriteCmd::regWidth == ilkHeaderByte);
static_assert(ilkHeaderByte + wordBytes == headerBytes + ElkWriteCmd::elkDataBytes);

U8* bytesOf(Cmdpipe::SchanCmdletBuf* cmdlet);
[[noreturn]] void noAddress(std::string_view registerName, bool isArray);
void layOut(Cmdpipe::SchanCmdletBuf* cmdlet, IlkDataHeader& header, U8 dstBlk, U32 kbpAddr);
void trace(ElkWriteCmd const& cmd, std::string_view className, U32 kbpAddr,
           Mox::String8 const& items);
void finish(U8* bytes, ReplayName const& name);

}  // namespace Frame

// One encoding of a write of the register of `View`. Building it finds the register's address on
// the chip type, adds `addressOffset` and lays out the cmdlet with it: cleared, the header for the
// KBP's block, the fixed word and the ILKN header. The encoder then sets the register's fields,
// in the device's order, and closes the frame. A chip type without the register fails an
// assertion that quotes the address call.
template <class View>
class ElkFrame {
 public:
  ElkFrame(ElkWriteCmd const& cmd, Cmdpipe::SchanCmdletBuf* cmdlet, ChipType chipType,
           U32 addressOffset = 0, U16 index = 0)
      : cmd_(cmd),
        bytes_(Frame::bytesOf(cmdlet)),
        reg_(chipType, bytes_ + Frame::imageByte, ElkWriteCmd::regWidth, false, 0) {
    IlkDataHeader header(chipType, bytes_ + Frame::ilkHeaderByte,
                         static_cast<U16>(IlkDataHeader::regWidth(chipType, 0) * Frame::wordBytes),
                         false, 0);
    U8 srcBlk = 0;
    U8 dstBlk = 0;
    if (!reg_.getSchanAddress(kbpAddr_, srcBlk, dstBlk, 0, 0, index)) {
      Frame::noAddress(View::sheet.name, View::sheet.elements > 1);
    }
    kbpAddr_ += addressOffset;
    Frame::layOut(cmdlet, header, dstBlk, kbpAddr_);
  }

  View& reg() { return reg_; }

  // Traces the write as `className` with `items` behind its address, gives its replay line, and
  // puts the value and the header into wire order.
  template <class... Items>
  void close(std::string_view className, ReplayName const& name, Items const&... items) {
    if (_defaultTraceHandle().enabled(Frame::traceLevel)) [[unlikely]] {
      if constexpr (sizeof...(Items) == 0) {
        Frame::trace(cmd_, className, kbpAddr_, {});
      } else {
        Frame::trace(cmd_, className, kbpAddr_, Mox::concat(items...));
      }
    }
    Frame::finish(bytes_, name);
  }

 private:
  ElkWriteCmd const& cmd_;
  U8* bytes_;
  View reg_;
  U32 kbpAddr_ = 0;
};

}  // namespace Hardware::Kbp
