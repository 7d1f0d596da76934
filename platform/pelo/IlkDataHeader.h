#pragma once

#include "pelo/KbpRegisterView.h"

namespace Hardware {

// The word in front of every write to the KBP on its way over the ILKN link: it names the register
// on the device. A view over a caller's buffer, least significant byte first.
class IlkDataHeader : public KbpSheet::ValueView<"IlkDataHeader"> {
 public:
  using ValueView::ValueView;

  // In 32-bit words; the header is the same on every chip.
  static U16 regWidth(ChipType /*chipType*/, U8 /*variant*/) { return sheet.bytes / 4; }

  void deviceAddressIs(U32 value) { put<"deviceAddress">(value); }
  U32 deviceAddress() const { return static_cast<U32>(get<"deviceAddress">()); }
};

}  // namespace Hardware
