#pragma once

#include <type_traits>

#include "chipkit/BcmAsicBase.h"
#include "mox/Trace.h"
#include "pelo/ChipType.h"
#include "regs/Layout.h"
#include "regs/Raw128.h"
#include "regs/Sizes.h"
#include "regs/View.h"

namespace Hardware::Regs {

// The value type of a field: the argument of its setter and the result of its getter.
template <Layout const& layout, Mox::Literal name>
using Value = std::conditional_t<
    layout.fields[rowOf(layout, name.text)].valueBytes() == 1, U8,
    std::conditional_t<layout.fields[rowOf(layout, name.text)].valueBytes() == 2, U16, U32>>;

// The descriptor of the table or register that `sheet` lays out, as a view over a caller's buffer
// that holds one entry or the register's value. A descriptor class derives from it and adds the
// named accessors of its fields with PELO_REGS_FIELD; all the work is done by the engine in View
// and Sizes. Building one stores its arguments and nothing more.
template <Layout const& sheet>
class Descriptor : public Chipkit::BcmAsicBase {
  static_assert(chipsAgree(sheet), "a chip type needs one row of sizes and one column of fields");
  static_assert(fieldsFit(sheet), "the fields must lie inside the entry and not overlap");
  static_assert(fieldsDistinct(sheet), "each field needs a name, a number and a place");

  static constexpr bool describesTable = sheet.kind == Kind::table;

 public:
  static constexpr Layout const& layout = sheet;

  // The type of getAllFields: as many words as the largest entry, or 128 bits beyond two.
  using AllFields =
      std::conditional_t<sheet.allFieldsWords() == 1, U32,
                         std::conditional_t<sheet.allFieldsWords() == 2, U64, Raw128>>;

  // The flag has no meaning here; every caller passes false, and variant 0.
  Descriptor(ChipType chipType, U8* buf, U16 len, bool flag, U8 variant)
      : BcmAsicBase(chipTypeByte(static_cast<U32>(chipType)), buf, len, flag, variant, 0) {
    tableIs(describesTable);
  }

  static U32 entries(U32 chipType, U8 variant) { return Regs::entries(sheet, chipType, variant); }
  static U16 width(U32 chipType, U8 variant) { return Regs::width(sheet, chipType, variant); }
  static U32 index_min(U32 chipType, U8 variant)
    requires describesTable
  {
    return indexMin(sheet, chipType, variant);
  }
  static U32 arrayElements(U32 chipType, U8 variant) {
    return Regs::arrayElements(sheet, chipType, variant);
  }
  static U16 tableWidth(U32 chipType, U8 variant)
    requires describesTable
  {
    return Regs::width(sheet, chipType, variant, Op::tableWidth);
  }
  static U16 regWidth(U32 chipType, U8 variant)
    requires(!describesTable)
  {
    return Regs::width(sheet, chipType, variant, Op::regWidth);
  }
  static bool getSchanAddress(U32 chipType, U8 variant, U32& schanAddr, U8& srcBlk, U8& dstBlk,
                              U16 identifier, U32 tableEntry, U16 arrayIndex) {
    return schanAddress(sheet, chipType, variant, {schanAddr, srcBlk, dstBlk}, identifier,
                        tableEntry, arrayIndex);
  }

  U32 entries() const override { return entries(chipType(), variant()); }
  U16 width() const override { return width(chipType(), variant()); }
  U32 index_min() const
    requires describesTable
  {
    return index_min(chipType(), variant());
  }
  U32 arrayElements() const { return arrayElements(chipType(), variant()); }
  bool getSchanAddress(U32& schanAddr, U8& srcBlk, U8& dstBlk, U16 identifier, U32 tableEntry,
                       U16 arrayIndex) const override {
    return getSchanAddress(chipType(), variant(), schanAddr, srcBlk, dstBlk, identifier, tableEntry,
                           arrayIndex);
  }

  U64 getField64(U32 fieldId) const override { return view().getField64(fieldId); }
  void setField64(U32 fieldId, U64 value) override { view().setField64(fieldId, value); }
  U16 fieldWidth(U32 fieldId) const override { return view().fieldWidth(fieldId); }
  U16 fieldOffset(U32 fieldId) const override { return view().fieldOffset(fieldId); }

  AllFields getAllFields() const {
    Words const words = view().allFields();
    if constexpr (std::is_same_v<AllFields, Raw128>) {
      return Raw128{words};
    } else {
      return static_cast<AllFields>(U64{words[1]} << 32 | words[0]);
    }
  }

 protected:
  // What PELO_REGS_FIELD forwards to, by field name.
  template <Mox::Literal name>
  void put(Value<sheet, name> value) {
    view().put(rowOf(sheet, name.text), value);
  }
  template <Mox::Literal name>
  Value<sheet, name> get() const {
    return static_cast<Value<sheet, name>>(view().get(rowOf(sheet, name.text)));
  }
  template <Mox::Literal name>
  U16 lenOf() const {
    return view().len(rowOf(sheet, name.text));
  }
  template <Mox::Literal name>
  bool isValid() const {
    return view().valid(rowOf(sheet, name.text));
  }
  template <Mox::Literal name>
  U16 offsetOf() const {
    return view().offset(rowOf(sheet, name.text));
  }

 private:
  View view() const { return {sheet, chipType(), variant(), buf(), len()}; }
};

}  // namespace Hardware::Regs

// The five accessors of the field `getter` of a descriptor class, spelt out so that grep finds
// them; the static_assert holds the names to the naming rule.
#define PELO_REGS_FIELD(getter, setter, width, validity, offset)                             \
  static_assert(                                                                             \
      ::Hardware::Regs::accessorsFollowField(#getter, #setter, #width, #validity, #offset)); \
  void setter(::Hardware::Regs::Value<layout, #getter> value) {                              \
    this->template put<#getter>(value);                                                      \
  }                                                                                          \
  ::Hardware::Regs::Value<layout, #getter> getter() const {                                  \
    return this->template get<#getter>();                                                    \
  }                                                                                          \
  U16 width() const { return this->template lenOf<#getter>(); }                              \
  bool validity() const { return this->template isValid<#getter>(); }                        \
  U16 offset() const { return this->template offsetOf<#getter>(); }
