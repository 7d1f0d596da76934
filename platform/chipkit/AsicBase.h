#pragma once

#include "mox/Types.h"

namespace Chipkit {

// The base of a descriptor of one chip register or table: for one chip type, it knows where the
// fields of an entry or a register value lie, and is a view over a caller's buffer that holds one.
// The buffer's words are least significant byte first; bit b is bit b % 8 of byte b / 8. The view
// never owns the buffer, which may be null when only sizes and addresses are asked for.
class AsicBase {
 public:
  // `chipType` and `variant` choose the layout. The flag and the last byte are kept for other
  // descriptors of the platform; the TCAM descriptors pass false and 0.
  AsicBase(U8 chipType, U8* buf, U32 len, bool flag, U8 variant, U8 spare);
  virtual ~AsicBase();

  // A field by its number, for descriptors that are used without knowing their class.
  virtual U64 getField64(U32 fieldId) const = 0;
  virtual void setField64(U32 fieldId, U64 value) = 0;
  virtual U16 fieldWidth(U32 fieldId) const = 0;
  virtual U16 fieldOffset(U32 fieldId) const = 0;

  // The width of an entry or of the register in 32-bit words, and the entries of a table.
  virtual U16 width() const = 0;
  virtual U32 entries() const = 0;

  // Neither question has an answer for a descriptor that does not override it: both fail an
  // assertion, quoting "false" and "0".
  virtual S32 sdkDefinedId() const;
  virtual bool compareTo(void const* other, U16 len) const;

  U8 chipType() const { return chipType_; }
  U8 variant() const { return variant_; }
  bool isTable() const { return table_; }

 protected:
  void tableIs(bool table) { table_ = table; }
  U8* buf() const { return buf_; }
  U32 len() const { return len_; }

 private:
  U8* buf_;
  U32 len_;
  U8 chipType_;
  U8 variant_;
  bool table_ = false;
};

}  // namespace Chipkit
