#pragma once

#include "mox/Trace.h"
#include "pelo/KbpRegisterSheet.h"

namespace Hardware::KbpSheet {

// The work of every view, for the row of the sheet that it stands for.
bool schanAddress(Register const& row, ChipType chipType, U32& kbpAddr, U8& srcBlk, U8& dstBlk,
                  U16 identifier, U32 tableEntry, U16 arrayIndex);
void put(Register const& row, std::size_t place, U8* buf, U16 len, U64 value);
U64 get(Register const& row, std::size_t place, U8 const* buf, U16 len);

// A view over a caller's buffer of `len` bytes that holds the value of the row `name` of the
// sheet, least significant byte first. Building one stores its arguments and nothing more. A view
// class derives from it and adds an accessor for each field that is used.
template <Mox::Literal name>
class ValueView {
 public:
  static constexpr Register const& sheet = registerOf(name.text);

  // The flag has no meaning here; every caller passes false, and variant 0.
  ValueView(ChipType chipType, U8* buf, U16 len, bool /*flag*/, U8 /*variant*/)
      : chipType_(chipType), buf_(buf), len_(len) {}

  ChipType chipType() const { return chipType_; }

 protected:
  // Writing a value wider than the field, or beyond the buffer, fails an assertion and writes
  // nothing. The other bits keep their values.
  template <Mox::Literal field>
  void put(U64 value) {
    KbpSheet::put(sheet, fieldOf(sheet, field.text), buf_, len_, value);
  }
  template <Mox::Literal field>
  U64 get() const {
    return KbpSheet::get(sheet, fieldOf(sheet, field.text), buf_, len_);
  }

 private:
  ChipType chipType_;
  U8* buf_;
  U16 len_;
};

// The view of a register of the device.
template <Mox::Literal name>
class RegisterView : public ValueView<name> {
 public:
  using ValueView<name>::ValueView;

  // The device address of element `arrayIndex` (0 for a register that is no array), and the
  // blocks of a command that writes it. False, with the outputs untouched, for a chip type without
  // a KBP. An element or an entry that the register lacks, and an identifier, fail an assertion.
  bool getSchanAddress(U32& kbpAddr, U8& srcBlk, U8& dstBlk, U16 identifier, U32 tableEntry,
                       U16 arrayIndex) const {
    return schanAddress(this->sheet, this->chipType(), kbpAddr, srcBlk, dstBlk, identifier,
                        tableEntry, arrayIndex);
  }
};

}  // namespace Hardware::KbpSheet
