#include "kbp/ElkWriteCmd.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "kbp/ElkFrame.h"
#include "mox/Exception.h"

namespace Hardware::Kbp {
namespace {

// How every replay line begins.
constexpr char const* replayPrefix = "kbp 49:00.0 write 0";
constexpr std::size_t formatBytes = 100;

U32 littleEndianWord(U8 const* bytes) {
  return U32{bytes[0]} | U32{bytes[1]} << 8 | U32{bytes[2]} << 16 | U32{bytes[3]} << 24;
}

}  // namespace

U32 ElkWriteCmd::dwc_write() const {
  return (Frame::headerBytes + elkDataBytes) / Frame::wordBytes;
}

Pelo::FapId ElkWriteCmd::firstFap() const {
  return fapmask().nextFapId(Pelo::FapId(Cmdpipe::Fapmask::noFap));
}

U8 ElkWriteCmd::checkedArgument(U8 value, U8 max, char const* rangeError) {
  if (value > max) Mox::throwRangeException(rangeError);
  return value;
}

void doByteSwap(U8* header, U8* image) {
  std::reverse(header, header + Frame::wordBytes);
  std::reverse(image, image + ElkWriteCmd::regWidth);
}

void printWriteCmd(U8 const* header, U8 const* image, Mox::String8 const& name) {
  if (!cmdHandle().enabled(Frame::traceLevel)) return;
  std::array<char, formatBytes> headerText{};
  std::snprintf(headerText.data(), headerText.size(), " 0x%08x", littleEndianWord(header));
  std::array<char, formatBytes> imageText{};
  std::snprintf(imageText.data(), imageText.size(),
                " 0x%02x%02x 0x%02x%02x 0x%02x%02x 0x%02x%02x 0x%02x%02x", image[9], image[8],
                image[7], image[6], image[5], image[4], image[3], image[2], image[1], image[0]);
  Mox::traceHelper(cmdHandle(), Frame::traceLevel, "printWriteCmd",
                   Mox::concat(replayPrefix, headerText.data(), imageText.data(), " # ", name));
}

}  // namespace Hardware::Kbp
