#pragma once

#include <deque>
#include <utility>

#include "mox/Ptr.h"
#include "mox/Types.h"

namespace Cmdpipe {

// A queue of counted objects, first in first out.
template <class T>
class PtrQueue {
 public:
  void enq(Mox::Ptr<T> const& object) { queue_.push_back(object); }

  // The object at the head, which leaves the queue; null when there is none.
  Mox::Ptr<T> deq() {
    if (queue_.empty()) return nullptr;
    Mox::Ptr<T> head = std::move(queue_.front());
    queue_.pop_front();
    return head;
  }

  U32 size() const { return static_cast<U32>(queue_.size()); }

 private:
  std::deque<Mox::Ptr<T>> queue_;
};

}  // namespace Cmdpipe
