#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "mox/Types.h"

namespace Mox {

constexpr U32 bitReverse(U32 bits) {
  bits = (bits & 0x55555555) << 1 | (bits >> 1 & 0x55555555);
  bits = (bits & 0x33333333) << 2 | (bits >> 2 & 0x33333333);
  bits = (bits & 0x0F0F0F0F) << 4 | (bits >> 4 & 0x0F0F0F0F);
  return __builtin_bswap32(bits);
}

// Numbers and enumerations hash to themselves, texts by FNV-1a, all else by its own hash().
template <class Key>
constexpr U32 hashOf(Key const& key) {
  if constexpr (std::integral<Key> || std::is_enum_v<Key>) {
    return static_cast<U32>(key);
  } else if constexpr (std::convertible_to<Key, std::string_view>) {
    U32 hash = 2166136261;
    for (char const c : key) hash = (hash ^ static_cast<U8>(c)) * 16777619;
    return hash;
  } else {
    return key.hash();
  }
}

// The framework's collection order: by bit-reversed hash, and by key where hashes are equal.
struct HashOrder {
  static constexpr U32 rank(auto const& key) { return bitReverse(hashOf(key)); }
};

struct KeyOrder {
  static constexpr U32 rank(auto const&) { return 0; }
};

// A keyed collection whose order depends on the keys alone, and whose walks survive any change.
template <class Key, class Value, class Order = HashOrder>
class HashMap {
  using Place = std::pair<U32, Key>;
  using Tree = std::map<Place, Value>;

 public:
  using Member = std::pair<Key, Value>;

  // Holds a copy of the member it stands on, taken on arrival, and goes on with whichever member
  // follows that key when it is advanced. The map must outlive it.
  class IteratorConst {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Member;
    using difference_type = std::ptrdiff_t;
    using pointer = Member const*;
    using reference = Member const&;

    IteratorConst() = default;

    explicit operator bool() const { return onMember_; }
    Key const& key() const { return member_.first; }
    Value const& value() const { return member_.second; }
    Member const& operator*() const { return member_; }
    Member const* operator->() const { return &member_; }

    IteratorConst& operator++() {
      if (!onMember_) return *this;
      arriveAt(stamp_ == map_->stamp_ ? std::next(node_) : map_->tree_.upper_bound(placeOf(key())));
      return *this;
    }
    IteratorConst operator++(int) {
      IteratorConst before = *this;
      ++*this;
      return before;
    }

    bool operator==(IteratorConst const& other) const {
      return onMember_ == other.onMember_ && (!onMember_ || key() == other.key());
    }

   private:
    friend class HashMap;

    IteratorConst(HashMap const& map, typename Tree::const_iterator node) : map_(&map) {
      arriveAt(node);
    }

    void arriveAt(typename Tree::const_iterator node) {
      node_ = node;
      stamp_ = map_->stamp_;
      onMember_ = node != map_->tree_.end();
      // Dropping the former copy can run a destructor that changes the map, so it comes last.
      Member arrived = onMember_ ? Member(node->first.second, node->second) : Member();
      std::swap(member_, arrived);
    }

    HashMap const* map_ = nullptr;
    typename Tree::const_iterator node_{};  // valid while the stamps agree
    U32 stamp_ = 0;
    bool onMember_ = false;
    Member member_{};
  };

  using key_type = Key;
  using mapped_type = Value;
  using value_type = Member;
  using const_iterator = IteratorConst;

  HashMap() = default;
  HashMap(HashMap const&) = default;
  HashMap& operator=(HashMap const& other) {
    if (this == &other) return *this;
    tree_ = other.tree_;
    ++stamp_;
    return *this;
  }

  std::size_t size() const { return tree_.size(); }
  bool empty() const { return tree_.empty(); }

  // Moves on every insertion and removal.
  U32 changeStamp() const { return stamp_; }

  bool contains(Key const& key) const { return tree_.contains(placeOf(key)); }

  // Null for an absent key. Valid until the next change.
  Value const* find(Key const& key) const {
    auto const node = tree_.find(placeOf(key));
    return node == tree_.end() ? nullptr : &node->second;
  }

  // The default value for an absent key.
  Value get(Key const& key) const {
    Value const* const value = find(key);
    return value ? *value : Value();
  }

  // Reads every member in order, in place: for a walk that changes nothing, so `read` must neither
  // change the map nor call what could. A walk that may change it takes the iterators.
  template <class Read>
  void readEach(Read const& read) const {
    for (auto const& [place, value] : tree_) read(place.second, value);
  }

  IteratorConst begin() const { return {*this, tree_.begin()}; }
  IteratorConst end() const { return {}; }

  // At the end for an absent key.
  IteratorConst iteratorAt(Key const& key) const { return {*this, tree_.find(placeOf(key))}; }

  // Inserts or replaces. False when an equal value was there already.
  bool put(Key const& key, Value const& value) {
    auto const [node, inserted] = tree_.try_emplace(placeOf(key), value);
    if (inserted) {
      ++stamp_;
      return true;
    }
    if (node->second == value) return false;
    node->second = value;
    return true;
  }

  // Removes the member and returns its value; nothing for an absent key.
  std::optional<Value> take(Key const& key) {
    auto node = tree_.extract(placeOf(key));
    if (!node) return std::nullopt;
    ++stamp_;
    return std::move(node.mapped());
  }

  // The same, with the default value for an absent key.
  Value remove(Key const& key) { return take(key).value_or(Value()); }
  Value remove(IteratorConst const& member) { return member ? remove(member.key()) : Value(); }

  void clear() {
    Tree removed;
    removed.swap(tree_);
    ++stamp_;
  }

 private:
  static Place placeOf(Key const& key) { return {Order::rank(key), key}; }

  Tree tree_;
  U32 stamp_ = 0;
};

}  // namespace Mox
