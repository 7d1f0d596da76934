#pragma once

#include <functional>

#include "mox/HashMap.h"
#include "mox/PtrInterface.h"

namespace Mox {

// A collection attribute of an entity: a HashMap that notifies the entity's observers, by key and
// after the fact, of every effective change. Destroying it notifies nobody.
template <class Key, class Value, class Order = HashOrder>
class Collection : private HashMap<Key, Value, Order> {
  using Map = HashMap<Key, Value, Order>;

 public:
  using typename Map::const_iterator;
  using typename Map::IteratorConst;
  using typename Map::key_type;
  using typename Map::mapped_type;
  using typename Map::Member;
  using typename Map::value_type;

  template <class Observer, class Parameter>
  Collection(PtrInterface const& owner, AttributeId id, void (Observer::*handler)(Parameter))
      : owner_(owner), notify_([id, handler](PtrInterface const& notifier, Key const& key) {
          notifier.notify(id, handler, key);
        }) {}
  Collection(Collection const&) = delete;
  Collection& operator=(Collection const&) = delete;

  using Map::begin;
  using Map::changeStamp;
  using Map::contains;
  using Map::empty;
  using Map::end;
  using Map::find;
  using Map::get;
  using Map::iteratorAt;
  using Map::readEach;
  using Map::size;

  // For taking a working copy.
  Map const& members() const { return *this; }

  // The key is a copy: the caller's may lie in a member that a handler removes.
  void put(Key key, Value const& value) {  // NOLINT(performance-unnecessary-value-param)
    if (Map::put(key, value)) notify(key);
  }

  // The removed value, or the default one for an absent key.
  Value remove(Key key) {  // NOLINT(performance-unnecessary-value-param)
    std::optional<Value> removed = Map::take(key);
    if (!removed) return Value();
    notify(key);
    return std::move(*removed);
  }
  Value remove(IteratorConst const& member) { return member ? remove(member.key()) : Value(); }

  void removeAll() {
    Ptr<PtrInterface const> const owner = &owner_;
    for (Member const& member : *this) remove(member.first);
  }

  // The owner outlives the delivery, even if a handler releases it.
  void notify(Key const& key) const {
    Ptr<PtrInterface const> const owner = &owner_;
    notify_(owner_, key);
  }

 private:
  PtrInterface const& owner_;
  std::function<void(PtrInterface const&, Key const&)> notify_;
};

}  // namespace Mox
