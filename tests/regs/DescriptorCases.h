#pragma once

// Tables of cases that every descriptor is held to. A descriptor's test lists its sizes,
// addresses and field places as literals read off the data sheet, and the functions here try each
// row on every chip type it names, through the named accessors and by field number.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "pelo/ChipType.h"
#include "support/Capture.h"

namespace RegsTest {

using Chips = std::vector<U32>;
using Words = std::array<U32, 4>;

inline constexpr U32 bufferBytes = 16;

// A buffer of up to four words, as a command holds an entry: least significant byte first.
struct Entry {
  std::array<U8, bufferBytes> bytes{};

  static Entry ones() {
    Entry entry;
    entry.bytes.fill(0xff);
    return entry;
  }
  Words words() const {
    Words words{};
    for (U32 byte = 0; byte < bufferBytes; ++byte) {
      words[byte / 4] |= U32{bytes[byte]} << byte % 4 * 8;
    }
    return words;
  }
};

// The words of an entry whose bits `offset` to `offset + width - 1` are set.
inline Words onesAt(U32 offset, U32 width) {
  Words words{};
  for (U32 bit = offset; bit < offset + width; ++bit) words[bit / 32] |= U32{1} << bit % 32;
  return words;
}

template <class D>
D on(U32 chipType, U8* buf = nullptr, U16 len = 0, U8 variant = 0) {
  return D(static_cast<Hardware::ChipType>(chipType), buf, len, false, variant);
}

// The five named accessors of one field, and its number.
template <class D>
struct Named {
  template <class V>
  Named(U32 id, void (D::*setter)(V), V (D::*getter)() const, U16 (D::*width)() const,
        bool (D::*validity)() const, U16 (D::*offset)() const)
      : id(id),
        set([setter](D& view, U64 value) { (view.*setter)(static_cast<V>(value)); }),
        get([getter](D const& view) { return U64{(view.*getter)()}; }),
        len(width),
        valid(validity),
        offset(offset) {}

  U32 id;
  std::function<void(D&, U64)> set;
  std::function<U64(D const&)> get;
  std::function<U16(D const&)> len;
  std::function<bool(D const&)> valid;
  std::function<U16(D const&)> offset;
};

// Where a field lies on some chip types; a row without a width says that they lack it.
template <class D>
struct FieldPlace {
  Chips chips;
  Named<D> field;
  U16 offset = 0;
  U16 width = 0;
  U32 bytes = 0;                // the shortest buffer that the accessors take
  std::string valueCheck = {};  // empty where the field fills its value type
};

// The size of the table or register on some chip types, and the addresses of its first and last
// entries. A register has no entries.
struct Sizes {
  Chips chips;
  U32 entries;
  U32 arrays;
  U16 words;
  U32 first;
  U32 last;
};

inline constexpr char const* noEntries =
    "0 && \"Number of entries does not make sense for registers\"";

// The destination block of every command, by chip type.
inline U8 blockOf(U32 chipType) { return chipType <= 4 ? 53 : chipType == 10 ? 70 : 63; }

inline bool isGroup2(U32 chipType) { return chipType >= 5; }

template <class D>
constexpr bool isTable = requires { D::tableWidth(3, 0); };

template <class D>
void checkAddress(Sizes const& sizes, U32 chipType, U8 variant) {
  U32 address = 0;
  U8 src = 9;
  U8 dst = 0;
  U32 const lastEntry = isTable<D> ? sizes.entries - 1 : 0;
  EXPECT_TRUE(D::getSchanAddress(chipType, variant, address, src, dst, 0, 0, 0));
  EXPECT_EQ(address, sizes.first);
  EXPECT_EQ(dst, blockOf(chipType));
  EXPECT_EQ(src, 0);
  D const view = on<D>(chipType, nullptr, 0, variant);
  auto const lastArray = static_cast<U16>(sizes.arrays - 1);
  EXPECT_TRUE(view.getSchanAddress(address, src, dst, 0, lastEntry, lastArray));
  EXPECT_EQ(address, sizes.last);

  // A refused request leaves the outputs as they were.
  address = 0x5eed;
  dst = 7;
  auto const refuses = [&](U32 entry, U16 array, U16 identifier, std::string const& condition) {
    EXPECT_THAT([&] { view.getSchanAddress(address, src, dst, identifier, entry, array); },
                FailsAssertion(condition));
    EXPECT_EQ(address, 0x5eed);
    EXPECT_EQ(dst, 7);
  };
  if (isTable<D>) {
    refuses(sizes.entries, 1, 0, "tableEntry < " + std::to_string(sizes.entries));
  } else {
    refuses(1, 1, 0, "tableEntry == 0");
  }
  if (sizes.arrays > 1) {
    refuses(0, static_cast<U16>(sizes.arrays), 0, "arrayIndex < " + std::to_string(sizes.arrays));
  } else {
    refuses(0, 1, 0, "arrayIndex == 0");
  }
  refuses(0, 0, 1, isTable<D> ? "identifier <= 0" : "identifier < 1");
}

// Sizes and addresses on each chip type of each row; the first chip group ignores the variant.
template <class D>
void checkSizes(std::vector<Sizes> const& rows) {
  for (Sizes const& sizes : rows) {
    for (U32 const chipType : sizes.chips) {
      for (U8 const variant : isGroup2(chipType) ? std::vector<U8>{0} : std::vector<U8>{0, 7}) {
        SCOPED_TRACE(testing::Message() << "chip type " << chipType << " variant " << +variant);
        D const view = on<D>(chipType, nullptr, 0, variant);
        EXPECT_EQ(D::width(chipType, variant), sizes.words);
        EXPECT_EQ(view.width(), sizes.words);
        EXPECT_EQ(D::arrayElements(chipType, variant), sizes.arrays);
        EXPECT_EQ(view.arrayElements(), sizes.arrays);
        if constexpr (isTable<D>) {
          EXPECT_EQ(D::entries(chipType, variant), sizes.entries);
          EXPECT_EQ(view.entries(), sizes.entries);
          EXPECT_EQ(D::tableWidth(chipType, variant), sizes.words);
          EXPECT_EQ(D::index_min(chipType, variant), 0);
          EXPECT_EQ(view.index_min(), 0);
        } else {
          EXPECT_EQ(D::regWidth(chipType, variant), sizes.words);
          EXPECT_THAT([&] { D::entries(chipType, variant); }, FailsAssertion(noEntries));
          EXPECT_THAT([&] { view.entries(); }, FailsAssertion(noEntries));
        }
        checkAddress<D>(sizes, chipType, variant);
      }
    }
  }
}

template <class D>
void checkPresent(FieldPlace<D> const& row, U32 chipType, U8 variant) {
  U64 const largest = (U64{1} << row.width) - 1;
  Entry entry;
  D view = on<D>(chipType, entry.bytes.data(), bufferBytes, variant);
  EXPECT_EQ(row.field.len(view), row.width);
  EXPECT_TRUE(row.field.valid(view));
  EXPECT_EQ(row.field.offset(view), row.offset);
  EXPECT_EQ(view.fieldWidth(row.field.id), row.width);
  EXPECT_EQ(view.fieldOffset(row.field.id), row.offset);

  row.field.set(view, largest);
  EXPECT_EQ(entry.words(), onesAt(row.offset, row.width));
  EXPECT_EQ(row.field.get(view), largest);
  EXPECT_EQ(view.getField64(row.field.id), largest);
  if (!row.valueCheck.empty()) {
    EXPECT_THAT([&] { row.field.set(view, largest + 1); }, FailsAssertion(row.valueCheck));
    EXPECT_EQ(entry.words(), onesAt(row.offset, row.width));
  }

  Entry ones = Entry::ones();
  D const full = on<D>(chipType, ones.bytes.data(), bufferBytes, variant);
  EXPECT_EQ(row.field.get(full), largest);

  std::string const tooShort = "len_ >= " + std::to_string(row.bytes);
  D shortView = on<D>(chipType, ones.bytes.data(), static_cast<U16>(row.bytes - 1), variant);
  EXPECT_THAT([&] { row.field.set(shortView, 0); }, FailsAssertion(tooShort));
  EXPECT_THAT([&] { row.field.get(shortView); }, FailsAssertion(tooShort));
  D exact = on<D>(chipType, ones.bytes.data(), static_cast<U16>(row.bytes), variant);
  row.field.set(exact, 0);
  EXPECT_EQ(row.field.get(exact), 0);
}

// What a view answers for a field that it cannot reach: `condition` says why.
template <class D>
void checkUnreachable(Named<D> const& field, D& view, std::string const& condition) {
  EXPECT_EQ(field.len(view), 0);
  EXPECT_FALSE(field.valid(view));
  EXPECT_EQ(view.fieldWidth(field.id), 0);
  EXPECT_THAT([&] { field.offset(view); }, FailsAssertion(condition));
  EXPECT_THAT([&] { field.set(view, 0); }, FailsAssertion(condition));
  EXPECT_THAT([&] { field.get(view); }, FailsAssertion(condition));
  EXPECT_THAT([&] { view.fieldOffset(field.id); }, FailsAssertion(condition));
  EXPECT_THAT([&] { view.getField64(field.id); }, FailsAssertion(condition));
  EXPECT_THAT([&] { view.setField64(field.id, 0); }, FailsAssertion(condition));
}

// Each field on each chip type of each row. The second chip group refuses a variant other than 0
// unless the descriptor ignores it; the first always ignores it.
template <class D>
void checkFields(std::vector<FieldPlace<D>> const& rows, bool ignoresVariant = false) {
  for (FieldPlace<D> const& row : rows) {
    for (U32 const chipType : row.chips) {
      SCOPED_TRACE(testing::Message() << "chip type " << chipType << " field " << row.field.id);
      Entry entry;
      if (row.width == 0) {
        D view = on<D>(chipType, entry.bytes.data(), bufferBytes);
        checkUnreachable(row.field, view, "0");
        continue;
      }
      checkPresent(row, chipType, 0);
      if (!isGroup2(chipType) || ignoresVariant) {
        checkPresent(row, chipType, 3);
        continue;
      }
      D view = on<D>(chipType, entry.bytes.data(), bufferBytes, 1);
      checkUnreachable(row.field, view, "variant_ == 0");
    }
  }
}

// The value of all fields over a buffer whose every bit is set, and the buffer it needs.
template <class D>
struct AllFields {
  Chips chips;
  typename D::AllFields ones;
};

template <class D>
void checkAllFields(std::vector<AllFields<D>> const& rows, U32 bytes, bool ignoresVariant = false) {
  std::string const tooShort = "len_ >= " + std::to_string(bytes);
  for (AllFields<D> const& row : rows) {
    for (U32 const chipType : row.chips) {
      SCOPED_TRACE(testing::Message() << "chip type " << chipType);
      Entry ones = Entry::ones();
      EXPECT_EQ(on<D>(chipType, ones.bytes.data(), static_cast<U16>(bytes)).getAllFields(),
                row.ones);
      EXPECT_EQ(ones.words(), Entry::ones().words());
      D const shortView = on<D>(chipType, ones.bytes.data(), static_cast<U16>(bytes - 1));
      EXPECT_THAT([&] { shortView.getAllFields(); }, FailsAssertion(tooShort));
      D const other = on<D>(chipType, ones.bytes.data(), static_cast<U16>(bytes), 1);
      if (isGroup2(chipType) && !ignoresVariant) {
        EXPECT_THAT([&] { other.getAllFields(); }, FailsAssertion("variant_ == 0"));
      } else {
        EXPECT_EQ(other.getAllFields(), row.ones);
      }
    }
  }
}

// What the descriptor refuses on chip types that lack it, the sizes that it refuses for the
// second chip group's variant 1 (checkFields tries the fields), and field numbers not its own.
template <class D>
void checkRefusals(std::vector<Named<D>> const& fields, Chips const& unsupported,
                   bool ignoresVariant = false) {
  auto const refusesSizes = [](U32 chipType, U8 variant, std::string const& condition) {
    D const view = on<D>(chipType, nullptr, 0, variant);
    EXPECT_THAT([&] { D::width(chipType, variant); }, FailsAssertion(condition));
    EXPECT_THAT([&] { view.width(); }, FailsAssertion(condition));
    EXPECT_THAT([&] { D::arrayElements(chipType, variant); }, FailsAssertion(condition));
    if constexpr (isTable<D>) {
      EXPECT_THAT([&] { D::entries(chipType, variant); }, FailsAssertion(condition));
      EXPECT_THAT([&] { D::tableWidth(chipType, variant); }, FailsAssertion(condition));
      EXPECT_THAT([&] { D::index_min(chipType, variant); }, FailsAssertion(condition));
    } else {
      EXPECT_THAT([&] { D::entries(chipType, variant); }, FailsAssertion(noEntries));
      EXPECT_THAT([&] { D::regWidth(chipType, variant); }, FailsAssertion(condition));
    }
    U32 address = 0x5eed;
    U8 src = 9;
    U8 dst = 7;
    EXPECT_FALSE(D::getSchanAddress(chipType, variant, address, src, dst, 1, 1000, 1000));
    EXPECT_FALSE(view.getSchanAddress(address, src, dst, 0, 0, 0));
    EXPECT_EQ(address, 0x5eed);
    EXPECT_EQ(src, 9);
    EXPECT_EQ(dst, 7);
  };
  auto const refusesFields = [&](U32 chipType, U8 variant, std::string const& condition) {
    Entry entry;
    D view = on<D>(chipType, entry.bytes.data(), bufferBytes, variant);
    for (Named<D> const& field : fields) checkUnreachable(field, view, condition);
    EXPECT_THAT([&] { view.getAllFields(); }, FailsAssertion(condition));
    EXPECT_EQ(entry.words(), Words{});
  };
  for (U32 const chipType : unsupported) {
    SCOPED_TRACE(testing::Message() << "chip type " << chipType);
    refusesSizes(chipType, 0, "0");
    refusesFields(chipType, 0, "0");
  }
  if (!ignoresVariant) {
    for (U32 const chipType : {5, 7, 8, 9, 10}) {
      SCOPED_TRACE(testing::Message() << "chip type " << chipType << " variant 1");
      refusesSizes(chipType, 1, "variant == 0");
    }
  }
  for (U32 id = 0; id <= 45; ++id) {
    bool const own = std::any_of(fields.begin(), fields.end(),
                                 [id](Named<D> const& field) { return field.id == id; });
    if (own) continue;
    for (U32 const chipType : {3, 6, 10}) {
      SCOPED_TRACE(testing::Message() << "chip type " << chipType << " field " << id);
      Entry entry;
      D view = on<D>(chipType, entry.bytes.data(), bufferBytes, 1);
      EXPECT_THAT([&] { view.fieldWidth(id); }, FailsAssertion("false"));
      EXPECT_THAT([&] { view.fieldOffset(id); }, FailsAssertion("false"));
      EXPECT_THAT([&] { view.getField64(id); }, FailsAssertion("false"));
      EXPECT_THAT([&] { view.setField64(id, 0); }, FailsAssertion("false"));
    }
  }
}

}  // namespace RegsTest
