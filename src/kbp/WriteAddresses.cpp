// The device addresses of the KBP writes, as the commands reach them: the compile-time proof that
// no two writes of any block, logical table or KPU share an address, and that the ILKN header can
// name each of them.

#include <algorithm>
#include <array>

#include "kbp/BlockNConfigurationWriteCmd.h"
#include "kbp/LtrWriteCmd.h"
#include "pelo/IlkDataHeader.h"
#include "pelo/KbpRegisters.h"

namespace Hardware::Kbp {
namespace {

constexpr U32 numBlocks = U32{TcamBank::limit} * BlockNConfigurationWriteCmd::blocksPerBank;
constexpr U32 numLtrs = U32{LtrSet::limit} + 1;
constexpr U32 kpuOffset = LtrWriteCmd::kpuOffset;

// The registers of a logical table, and the KPU registers among them.
constexpr KbpSheet::Register const* tableRegisters[] = {
    &KbpLtrBlockSelectX::sheet,    &KbpLtrSuperblockKpuSelect::sheet,
    &KbpLtrParallelSearchX::sheet, &KbpLtrRangeInsertion0::sheet,
    &KbpLtrRangeInsertion1::sheet, &KbpLtrExtendedCapability0::sheet,
    &KbpLtrOpcodeExtension::sheet,
};
constexpr KbpSheet::Register const* kpuRegisters[] = {
    &KbpLtrKpuNKeyConstruction0::sheet,
    &KbpLtrKpuNKeyConstruction1::sheet,
};

constexpr U32 writesPerTable() {
  U32 writes = 0;
  for (KbpSheet::Register const* const row : tableRegisters) writes += row->elements;
  return writes + std::size(kpuRegisters) * Kpu::numUnits;
}

constexpr U32 numWrites = 2 + numBlocks + numLtrs * writesPerTable();

constexpr std::array<U32, numWrites> everyAddress() {
  std::array<U32, numWrites> addresses{};
  std::size_t next = 0;
  addresses.at(next++) = KbpLowPowerModeControl::sheet.address;
  addresses.at(next++) = KbpUdaConfiguration::sheet.address;
  for (U32 block = 0; block < numBlocks; ++block) {
    addresses.at(next++) =
        KbpBlockNConfiguration::sheet.address + block * BlockNConfigurationWriteCmd::blockOffset;
  }
  for (U32 ltr = 0; ltr < numLtrs; ++ltr) {
    U32 const table = ltr * LtrWriteCmd::ltrOffset;
    for (KbpSheet::Register const* const row : tableRegisters) {
      for (U32 element = 0; element < row->elements; ++element) {
        addresses.at(next++) = row->address + table + element;
      }
    }
    for (KbpSheet::Register const* const row : kpuRegisters) {
      for (U32 kpu = 0; kpu < Kpu::numUnits; ++kpu) {
        addresses.at(next++) = row->address + table + kpu * kpuOffset;
      }
    }
  }
  return addresses;
}

constexpr bool addressesDistinctAndNamed() {
  std::array<U32, numWrites> addresses = everyAddress();
  std::sort(addresses.begin(), addresses.end());
  U64 const largest = IlkDataHeader::sheet.fields[0].largest();
  return std::adjacent_find(addresses.begin(), addresses.end()) == addresses.end() &&
         addresses.back() <= largest;
}

static_assert(addressesDistinctAndNamed(),
              "each KBP write has an address of its own, which the ILKN header can hold");

}  // namespace
}  // namespace Hardware::Kbp
