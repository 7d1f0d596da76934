/*
 * Pins down the iteration order of Mox::HashMap and what a walk does when the map changes under
 * it. Members are ordered by their hash with its bits reversed, and by key where hashes are equal.
 * That order does not depend on insertion, so a walk can find its place again from its key alone.
 * The last tests cover reading in place, return values and the change stamp.
 */
#include <compare>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "mox/HashMap.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

template <class Key, class Value>
std::vector<Key> keysOf(Mox::HashMap<Key, Value> const& map) {
  std::vector<Key> keys;
  for (auto const& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(HashMapTest, BitReverseMirrorsAllThirtyTwoBits) {
  EXPECT_EQ(Mox::bitReverse(0), 0U);
  EXPECT_EQ(Mox::bitReverse(1), 0x80000000U);
  EXPECT_EQ(Mox::bitReverse(0xF), 0xF0000000U);
  // The nibbles change places and each is mirrored too: the last one, 8 (1000), becomes the first,
  // 1 (0001), and 7 (0111) becomes E (1110).
  EXPECT_EQ(Mox::bitReverse(0x12345678), 0x1E6A2C48U);
}

TEST(HashMapTest, IteratesInIncreasingBitReversedHashWhateverTheOrderOfInsertion) {
  Mox::HashMap<U32, bool> map;
  for (U32 const key : {7, 3, 5, 1, 6, 2, 4, 0}) map.put(key, true);
  // Reversed, 4 is 0x20000000, 2 is 0x40000000, 6 is 0x60000000 and 1 is 0x80000000, hence 0, 4,
  // 2, 6, 1.
  EXPECT_THAT(keysOf(map), ElementsAre(0, 4, 2, 6, 1, 5, 3, 7));

  Mox::HashMap<U32, bool> wide;
  for (U32 const key : {1U, 0x40000000U, 0U, 0x80000000U}) wide.put(key, true);
  EXPECT_THAT(keysOf(wide), ElementsAre(0U, 0x80000000U, 0x40000000U, 1U));
}

// Keys whose hashes are all equal.
struct Clash {
  U32 id;
  U32 hash() const { return 5; }
  // With equal hashes this comparison alone decides the order.
  auto operator<=>(Clash const&) const = default;
};

TEST(HashMapTest, KeysWithEqualHashesIterateInKeyOrder) {
  Mox::HashMap<Clash, U32> map;
  for (U32 const id : {30, 10, 20}) map.put(Clash{id}, id);
  std::vector<U32> ids;
  for (auto const& [key, value] : map) ids.push_back(key.id);
  EXPECT_THAT(ids, ElementsAre(10, 20, 30));
}

TEST(HashMapTest, AWalkGoesOnFromItsKeyThroughInsertionsAndRemovals) {
  Mox::HashMap<U32, U32> map;
  for (U32 key = 0; key < 8; ++key) map.put(key, key * 10);
  std::vector<U32> visited;
  for (auto it = map.begin(); it; ++it) {
    visited.push_back(it.key());
    // The walk stands at 0x20000000, the reverse of 4. Key 8 reverses to 0x10000000, which is
    // behind it, and 12 to 0x30000000, which comes next.
    if (it.key() == 4) {
      map.remove(2);     // the next one
      map.put(8, 80);    // before the walk's place: not visited
      map.put(12, 120);  // ahead of it: visited
    }
    if (it.key() == 1) {
      map.remove(1);  // the member the walk stands on
      // The iterator still gives the value of the removed member, 1 * 10.
      EXPECT_EQ(it.value(), 10U);
    }
  }
  EXPECT_THAT(visited, ElementsAre(0, 4, 12, 6, 1, 5, 3, 7));

  auto it = map.iteratorAt(3);
  map.clear();
  EXPECT_FALSE(++it);
  EXPECT_FALSE(map.iteratorAt(3));
}

TEST(HashMapTest, ReadingEachMemberInPlaceFollowsTheOrderOfAWalk) {
  Mox::HashMap<U32, U32> map;
  for (U32 const key : {7, 3, 5, 1}) map.put(key, key * 10);
  std::vector<std::pair<U32, U32>> read;
  map.readEach([&](U32 key, U32 value) { read.emplace_back(key, value); });
  EXPECT_THAT(read, ElementsAre(Pair(1, 10), Pair(5, 50), Pair(3, 30), Pair(7, 70)));
}

TEST(HashMapTest, PutReportsOnlyAChangeAndRemoveAnswersTheDefaultForAnAbsentKey) {
  Mox::HashMap<U32, U32> map;
  // The stamp counts insertions and removals of present keys. Putting 1 for the first time makes
  // it one higher, and removing 1 makes it two.
  U32 const stamp = map.changeStamp();
  EXPECT_TRUE(map.put(1, 10));
  EXPECT_FALSE(map.put(1, 10));
  EXPECT_TRUE(map.put(1, 11));
  EXPECT_EQ(map.changeStamp(), stamp + 1);  // a replacement is no insertion
  EXPECT_EQ(map.remove(2), 0U);
  EXPECT_EQ(map.remove(1), 11U);
  EXPECT_EQ(map.changeStamp(), stamp + 2);
  EXPECT_EQ(map.get(1), 0U);
}

}  // namespace
