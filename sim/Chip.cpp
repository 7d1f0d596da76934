/*
 * Carries out cmdlets against two maps, one for the chip's memory and one for the registers of its
 * KBP. cmdletIs decodes the header word and picks a handler by opcode. The handlers check sizes
 * and addresses before they touch a map, which is how a refused cmdlet leaves the state as it was.
 * Table, register and DMA writes fill the same memory that reads answer from.
 */
#include "sim/Chip.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "bufpin/Bufpin.h"
#include "mox/Concat.h"
#include "mox/Exception.h"
#include "pelo/IlkDataHeader.h"
#include "pelo/KbpRegisters.h"

namespace Sim {
namespace {

using Cmdpipe::SchanHeader;
using Cmdpipe::SchanOpcode;

constexpr U32 wordBytes = 4;
constexpr std::size_t addressWord = 1;
constexpr std::size_t dataWord = 2;

// A DMA table write: the first entry's address in word 1, then the bus address of the host memory
// that holds the entries one after another, the size of an entry in bytes, and their number.
struct DmaWrite {
  static constexpr std::size_t words = 5;

  // The members stand in the order of words 1 to 4, because dmaWrite fills them by position.
  U32 address;
  U32 busAddress;
  U32 entryBytes;
  U32 count;
};

// A KBP register write: 64 bytes behind the header and a second word of 0xFD, which end in the
// register's 10-byte value and the 4-byte ILKN header, both most significant byte first.
struct KbpWrite {
  // 18 words are 72 bytes: 4 of header, 4 of second word, 64 of data. The value takes bytes 58 to
  // 67 and the ILKN header bytes 68 to 71, the last of the cmdlet.
  static constexpr std::size_t words = 18;
  static constexpr U32 dataBytes = 64;
  static constexpr U32 secondWord = 0xFD;
  static constexpr std::size_t valueByte = 58;
  static constexpr std::size_t valueBytes = 10;
  static constexpr std::size_t headerByte = 68;
  static constexpr std::size_t headerBytes = 4;
};

// The block through which a chip of the type reaches its KBP; none for a chip without one.
std::optional<U32> kbpBlock(Hardware::ChipType chipType) {
  // The register serves as a probe: its destination block is kept, and a false result is taken to
  // mean that the type has no KBP. The simulation thus needs no table of blocks that could drift
  // from the register code.
  U32 address = 0;
  U8 source = 0;
  U8 destination = 0;
  Hardware::KbpLowPowerModeControl const anyRegister(chipType, nullptr, 0, false, 0);
  if (!anyRegister.getSchanAddress(address, source, destination, 0, 0, 0)) return std::nullopt;
  return destination;
}

// The arguments are evaluated whether or not the condition holds, so they must not read a word
// whose presence the same call is checking.
void need(bool condition, auto const&... why) {
  if (!condition) Mox::throwRangeException(Mox::concat(why...));
}

}  // namespace

void Chip::cmdletIs(std::span<U32 const> cmdlet, std::span<U32> answer) {
  need(!cmdlet.empty(), "an empty cmdlet");
  SchanHeader const header = SchanHeader::of(cmdlet[0]);
  switch (header.opcode) {
    case SchanOpcode::tableWrite:
    case SchanOpcode::registerWrite: write(header, cmdlet); return;
    case SchanOpcode::dmaTableWrite: dmaWrite(header, cmdlet); return;
    case SchanOpcode::kbpRegisterWrite: kbpWrite(header, cmdlet); return;
    case SchanOpcode::registerRead: read(header, cmdlet, answer); return;
    case SchanOpcode::nop: return;
    default: need(false, "opcode ", Mox::numberOf(header.opcode), " is not simulated");
  }
}

std::ostream& operator<<(std::ostream& out, Chip::KbpValue const& value) {
  return out << "{0x" << Mox::hex(value.high) << ", 0x" << Mox::hex(value.low) << '}';
}

std::optional<Chip::KbpValue> Chip::kbpRegister(U32 deviceAddress) const {
  auto const found = kbp_.find(deviceAddress);
  return found == kbp_.end() ? std::nullopt : std::optional(found->second);
}

Chip::Words Chip::entry(U32 block, U32 address) const {
  auto const found = memory_.find({block, address});
  return found == memory_.end() ? Words() : found->second;
}

void Chip::write(SchanHeader const& header, std::span<U32 const> cmdlet) {
  // A write of 8 bytes has 2 data words and needs a cmdlet of at least 2 + 2 = 4 words; further
  // words are ignored. A write of 0 bytes passes and keeps an empty entry, which entry() reports
  // like an address never written.
  U32 const dataWords = header.dataBytes / wordBytes;
  need(header.dataBytes % wordBytes == 0 && dataWord + dataWords <= cmdlet.size(), "a write of ",
       header.dataBytes, " bytes in a cmdlet of ", cmdlet.size(), " words");
  std::span<U32 const> const data = cmdlet.subspan(dataWord, dataWords);
  // Replaces the whole entry, so a short write leaves no words of a longer one before it.
  memory_[{header.destinationBlock, cmdlet[addressWord]}] = Words(data.begin(), data.end());
}

// The device stays within the host buffer that holds the source; it writes nothing otherwise.
void Chip::dmaWrite(SchanHeader const& header, std::span<U32 const> cmdlet) {
  need(cmdlet.size() >= DmaWrite::words, "a DMA write in a cmdlet of ", cmdlet.size(), " words");
  DmaWrite const dma{cmdlet[1], cmdlet[2], cmdlet[3], cmdlet[4]};
  need(dma.entryBytes > 0 && dma.entryBytes % wordBytes == 0, "DMA entries of ", dma.entryBytes,
       " bytes");
  // Multiplied in 64 bits: 0x10000 entries of 0x10000 bytes would wrap to 0 in 32 bits. A size
  // that does not fit U32 gets a null source and is refused below.
  U64 const bytes = U64{dma.entryBytes} * dma.count;
  U8 const* const source =
      bytes <= ~U32{0} ? bufpin_bus_to_host(dma.busAddress, static_cast<U32>(bytes)) : nullptr;
  need(source != nullptr, "a DMA write of ", bytes, " bytes from 0x", Mox::hex(dma.busAddress),
       " outside every DMA buffer");
  for (U32 index = 0; index < dma.count; ++index) {
    Words entry(dma.entryBytes / wordBytes);
    // The address grows by one per entry, the source by the entry's size: three entries of 8 bytes
    // at address 0x100 come from offsets 0, 8 and 16 and fill 0x100, 0x101 and 0x102.
    std::memcpy(entry.data(), source + std::size_t{index} * dma.entryBytes, dma.entryBytes);
    memory_[{header.destinationBlock, dma.address + index}] = std::move(entry);
  }
}

void Chip::kbpWrite(SchanHeader const& header, std::span<U32 const> cmdlet) {
  need(header.dataBytes == KbpWrite::dataBytes && cmdlet.size() >= KbpWrite::words,
       "a KBP write of ", header.dataBytes, " bytes in a cmdlet of ", cmdlet.size(), " words");
  std::optional<U32> const block = kbpBlock(chipType_);
  if (!block) {
    Mox::throwRangeException(Mox::concat("a KBP write to a chip of type ", Mox::numberOf(chipType_),
                                         ", which has no KBP"));
  }
  need(header.destinationBlock == *block, "a KBP write to block ", header.destinationBlock);
  need(cmdlet[1] == KbpWrite::secondWord, "a KBP write with 0x", Mox::hex(cmdlet[1]), " in word 1");

  std::array<U8, KbpWrite::words * wordBytes> bytes{};
  // The words are copied as they lie in memory, so the offsets in KbpWrite count bytes in memory
  // order. The size check above keeps the copy within the cmdlet.
  std::memcpy(bytes.data(), cmdlet.data(), bytes.size());
  std::array<U8, KbpWrite::headerBytes> ilkHeader{};  // as its view lays it out
  std::reverse_copy(bytes.begin() + KbpWrite::headerByte,
                    bytes.begin() + KbpWrite::headerByte + KbpWrite::headerBytes,
                    ilkHeader.begin());
  Hardware::IlkDataHeader const view(chipType_, ilkHeader.data(), KbpWrite::headerBytes, false, 0);

  KbpValue value;
  // Shifts the bytes through 80 bits: the top byte of low moves into high, then low takes the next
  // byte. high must be updated first, as it needs the old low. The bytes 00 7f fe 00 00 00 00 00
  // 00 01 give high 0x7f and low 0xfe00000000000001.
  for (std::size_t byte = 0; byte < KbpWrite::valueBytes; ++byte) {
    U8 const next = bytes.at(KbpWrite::valueByte + byte);
    value.high = static_cast<U16>(value.high << 8 | value.low >> 56);
    value.low = value.low << 8 | next;
  }
  kbp_[view.deviceAddress()] = value;
}

void Chip::read(SchanHeader const& header, std::span<U32 const> cmdlet,
                std::span<U32> answer) const {
  need(cmdlet.size() > addressWord, "a read in a cmdlet of ", cmdlet.size(), " words");
  Words const kept = entry(header.destinationBlock, cmdlet[addressWord]);
  // The size of the answer decides, not the header's byte count. With 1, 2, 3 kept, an answer of
  // two words is 1, 2 and one of four is 1, 2, 3, 0; an address never written reads as zeros.
  std::size_t const copied = std::min(kept.size(), answer.size());
  std::copy_n(kept.begin(), copied, answer.begin());
  std::fill(answer.begin() + static_cast<std::ptrdiff_t>(copied), answer.end(), 0);
}

}  // namespace Sim
