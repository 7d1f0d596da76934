#pragma once

// The registers of the KBP that the agent writes, one view class each; KbpRegisterSheet.h says
// where they and their fields lie.

#include "pelo/KbpRegisterView.h"

namespace Hardware {

class KbpLowPowerModeControl : public KbpSheet::RegisterView<"LowPowerModeControl"> {
 public:
  using RegisterView::RegisterView;
  void lptControlPerSuperblockIs(U32 value) { put<"lptControlPerSuperblock">(value); }
};

class KbpUdaConfiguration : public KbpSheet::RegisterView<"UdaConfiguration"> {
 public:
  using RegisterView::RegisterView;
  void udaBlockEnableIs(U16 value) { put<"udaBlockEnable">(value); }
};

// The configuration of one block of a TCAM bank; the address is that of block 0.
class KbpBlockNConfiguration : public KbpSheet::RegisterView<"BlockNConfiguration"> {
 public:
  using RegisterView::RegisterView;
  void blockEnableIs(U8 value) { put<"blockEnable">(value); }
  void shiftDirectionIs(U8 value) { put<"shiftDirection">(value); }
  void shiftCountIs(U8 value) { put<"shiftCount">(value); }
  void blockWidthIs(U8 value) { put<"blockWidth">(value); }
  void baseAddressIs(U16 value) { put<"baseAddress">(value); }
};

// The registers of a logical table below have the addresses of logical table 0.

// Which blocks a logical table searches, one byte per block; element r covers TCAM banks 8r to
// 8r + 7.
class KbpLtrBlockSelectX : public KbpSheet::RegisterView<"LtrBlockSelectX"> {
 public:
  using RegisterView::RegisterView;
  void blockSelectIs(U64 value) { put<"blockSelect">(value); }
};

// The KPU whose key each TCAM bank searches, two bits per bank.
class KbpLtrSuperblockKpuSelect : public KbpSheet::RegisterView<"LtrSuperblockKpuSelect"> {
 public:
  using RegisterView::RegisterView;
  void superblockKeySelectIs(U64 value) { put<"superblockKeySelect">(value); }
};

// The parallel search of each TCAM bank, sixteen bits per bank; element r covers banks 4r to
// 4r + 3.
class KbpLtrParallelSearchX : public KbpSheet::RegisterView<"LtrParallelSearchX"> {
 public:
  using RegisterView::RegisterView;
  void parallelSearchSelectIs(U64 value) { put<"parallelSearchSelect">(value); }
};

class KbpLtrRangeInsertion0 : public KbpSheet::RegisterView<"LtrRangeInsertion0"> {
 public:
  using RegisterView::RegisterView;
  void rangeAInsertStartByteKey0Is(U8 value) { put<"rangeAInsertStartByteKey0">(value); }
  void rangeAInsertStartByteKey1Is(U8 value) { put<"rangeAInsertStartByteKey1">(value); }
  void rangeAInsertStartByteKey2Is(U8 value) { put<"rangeAInsertStartByteKey2">(value); }
  void rangeAInsertStartByteKey3Is(U8 value) { put<"rangeAInsertStartByteKey3">(value); }
  void rangeBInsertStartByteKey0Is(U8 value) { put<"rangeBInsertStartByteKey0">(value); }
  void rangeBInsertStartByteKey1Is(U8 value) { put<"rangeBInsertStartByteKey1">(value); }
  void rangeBInsertStartByteKey2Is(U8 value) { put<"rangeBInsertStartByteKey2">(value); }
  void rangeBInsertStartByteKey3Is(U8 value) { put<"rangeBInsertStartByteKey3">(value); }
};

class KbpLtrRangeInsertion1 : public KbpSheet::RegisterView<"LtrRangeInsertion1"> {
 public:
  using RegisterView::RegisterView;
  void rangeCInsertStartByteKey0Is(U8 value) { put<"rangeCInsertStartByteKey0">(value); }
  void rangeCInsertStartByteKey1Is(U8 value) { put<"rangeCInsertStartByteKey1">(value); }
  void rangeCInsertStartByteKey2Is(U8 value) { put<"rangeCInsertStartByteKey2">(value); }
  void rangeCInsertStartByteKey3Is(U8 value) { put<"rangeCInsertStartByteKey3">(value); }
  void rangeDInsertStartByteKey0Is(U8 value) { put<"rangeDInsertStartByteKey0">(value); }
  void rangeDInsertStartByteKey1Is(U8 value) { put<"rangeDInsertStartByteKey1">(value); }
  void rangeDInsertStartByteKey2Is(U8 value) { put<"rangeDInsertStartByteKey2">(value); }
  void rangeDInsertStartByteKey3Is(U8 value) { put<"rangeDInsertStartByteKey3">(value); }
};

class KbpLtrExtendedCapability0 : public KbpSheet::RegisterView<"LtrExtendedCapability0"> {
 public:
  using RegisterView::RegisterView;
  void numSearchResultsIs(U8 value) { put<"numSearchResults">(value); }
  void blockMaskSelect0Is(U8 value) { put<"blockMaskSelect0">(value); }
  void blockMaskSelect1Is(U8 value) { put<"blockMaskSelect1">(value); }
  void blockMaskSelect2Is(U8 value) { put<"blockMaskSelect2">(value); }
  void blockMaskSelect3Is(U8 value) { put<"blockMaskSelect3">(value); }
};

// Where a KPU's key lies in the search key: up to three segments, each a start byte and a length
// less one.
class KbpLtrKpuNKeyConstruction0 : public KbpSheet::RegisterView<"LtrKpuNKeyConstruction0"> {
 public:
  using RegisterView::RegisterView;
  void startByte0Is(U8 value) { put<"startByte0">(value); }
  void numBytes0Is(U8 value) { put<"numBytes0">(value); }
  void startByte1Is(U8 value) { put<"startByte1">(value); }
  void numBytes1Is(U8 value) { put<"numBytes1">(value); }
  void startByte2Is(U8 value) { put<"startByte2">(value); }
  void numBytes2Is(U8 value) { put<"numBytes2">(value); }
};

// The agent writes it all zero.
class KbpLtrKpuNKeyConstruction1 : public KbpSheet::RegisterView<"LtrKpuNKeyConstruction1"> {
 public:
  using RegisterView::RegisterView;
};

class KbpLtrOpcodeExtension : public KbpSheet::RegisterView<"LtrOpcodeExtension"> {
 public:
  using RegisterView::RegisterView;
  void resultControl0Is(U8 value) { put<"resultControl0">(value); }
  void resultControl1Is(U8 value) { put<"resultControl1">(value); }
  void resultControl2Is(U8 value) { put<"resultControl2">(value); }
  void resultControl3Is(U8 value) { put<"resultControl3">(value); }
};

}  // namespace Hardware
