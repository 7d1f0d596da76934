#pragma once

#include <array>
#include <span>

#include "regs/Descriptor.h"

namespace Hardware {
namespace Regs {

// Nine tables of one layout, whose entries say which actions were hit: the arrayed table of 24
// arrays, and the numbered tables 24 to 31 of 16 entries each. Tables 28 to 31 exist on the second
// chip group only.
// clang-format off
inline constexpr Geometry actionHitSizes[] = {
    // chips          entries  arrays  words  base
    table({3, 4},     128,     24,     1,     0x1ad0000),
    table({8, 9},     128,     24,     1,     0x1d300000),
    table({5, 7, 10}, 256,     24,     1,     0x1d300000),
};
// clang-format on

inline constexpr U32 numberedHitEntries = 16;

constexpr std::array<Geometry, 2> numberedHitSizes(U32 baseOnGroup1, U32 baseOnGroup2) {
  return {table(chipGroup1, numberedHitEntries, 1, 1, baseOnGroup1),
          table(chipGroup2, numberedHitEntries, 1, 1, baseOnGroup2)};
}
constexpr std::array<Geometry, 1> numberedHitSizes(U32 baseOnGroup2) {
  return {table(chipGroup2, numberedHitEntries, 1, 1, baseOnGroup2)};
}

// clang-format off
// The bases of the numbered tables.                     chips 3, 4   5, 7, 8, 9, 10
inline constexpr auto actionHit24Sizes = numberedHitSizes(0x1c50000,  0x1eb00180);
inline constexpr auto actionHit25Sizes = numberedHitSizes(0x1c60000,  0x1eb00190);
inline constexpr auto actionHit26Sizes = numberedHitSizes(0x1c70000,  0x1eb001a0);
inline constexpr auto actionHit27Sizes = numberedHitSizes(0x1c80000,  0x1eb001b0);
inline constexpr auto actionHit28Sizes = numberedHitSizes(            0x1eb001c0);
inline constexpr auto actionHit29Sizes = numberedHitSizes(            0x1eb001d0);
inline constexpr auto actionHit30Sizes = numberedHitSizes(            0x1eb001e0);
inline constexpr auto actionHit31Sizes = numberedHitSizes(            0x1eb001f0);

inline constexpr Chips hitOnBothGroups[] = {{3, 4, 5, 7, 8, 9, 10}};
inline constexpr Chips hitOnGroup2[] = {chipGroup2};

inline constexpr Field hitFields[] = {
    // name  id   every chip type   (offset, width)
    {"hit",   2,  {0, 8}},
};
// clang-format on

constexpr Layout hitTable(char const* name, std::span<Geometry const> sizes,
                          std::span<Chips const> columns) {
  return {name, Kind::table, sizes, columns, hitFields};
}

inline constexpr Layout actionHit =
    hitTable("Hardware::IhbTcamActionHitIndication", actionHitSizes, hitOnBothGroups);
inline constexpr Layout actionHit24 =
    hitTable("Hardware::IhbTcamActionHitIndication24", actionHit24Sizes, hitOnBothGroups);
inline constexpr Layout actionHit25 =
    hitTable("Hardware::IhbTcamActionHitIndication25", actionHit25Sizes, hitOnBothGroups);
inline constexpr Layout actionHit26 =
    hitTable("Hardware::IhbTcamActionHitIndication26", actionHit26Sizes, hitOnBothGroups);
inline constexpr Layout actionHit27 =
    hitTable("Hardware::IhbTcamActionHitIndication27", actionHit27Sizes, hitOnBothGroups);
inline constexpr Layout actionHit28 =
    hitTable("Hardware::IhbTcamActionHitIndication28", actionHit28Sizes, hitOnGroup2);
inline constexpr Layout actionHit29 =
    hitTable("Hardware::IhbTcamActionHitIndication29", actionHit29Sizes, hitOnGroup2);
inline constexpr Layout actionHit30 =
    hitTable("Hardware::IhbTcamActionHitIndication30", actionHit30Sizes, hitOnGroup2);
inline constexpr Layout actionHit31 =
    hitTable("Hardware::IhbTcamActionHitIndication31", actionHit31Sizes, hitOnGroup2);

// The descriptor of each of the nine tables.
template <Layout const& layout>
class ActionHitTable : public Descriptor<layout> {
 public:
  using Descriptor<layout>::Descriptor;

  PELO_REGS_FIELD(hit, hitIs, hitLen, isHitValid, hitOffset)
};

}  // namespace Regs

using IhbTcamActionHitIndication = Regs::ActionHitTable<Regs::actionHit>;
using IhbTcamActionHitIndication24 = Regs::ActionHitTable<Regs::actionHit24>;
using IhbTcamActionHitIndication25 = Regs::ActionHitTable<Regs::actionHit25>;
using IhbTcamActionHitIndication26 = Regs::ActionHitTable<Regs::actionHit26>;
using IhbTcamActionHitIndication27 = Regs::ActionHitTable<Regs::actionHit27>;
using IhbTcamActionHitIndication28 = Regs::ActionHitTable<Regs::actionHit28>;
using IhbTcamActionHitIndication29 = Regs::ActionHitTable<Regs::actionHit29>;
using IhbTcamActionHitIndication30 = Regs::ActionHitTable<Regs::actionHit30>;
using IhbTcamActionHitIndication31 = Regs::ActionHitTable<Regs::actionHit31>;

}  // namespace Hardware
