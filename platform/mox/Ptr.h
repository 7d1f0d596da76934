#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace Mox {

// A counted reference to a PtrInterface. The count lives in the object, so a Ptr can be made from
// a plain pointer at any time.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* object) : object_(object) {
    if (object_) object_->referencesInc();
  }
  Ptr(Ptr const& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class Derived>
    requires std::convertible_to<Derived*, T*>
  Ptr(Ptr<Derived> const& other) : Ptr(other.get()) {}
  ~Ptr() {
    if (object_) object_->referencesDec();
  }

  // The former object is released last: its destructor finds this pointer already changed.
  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  // Takes over the reference that a new object starts with.
  static Ptr adopt(T* object) {
    Ptr result;
    result.object_ = object;
    return result;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  template <class Other>
  bool operator==(Ptr<Other> const& other) const {
    return object_ == other.get();
  }
  bool operator==(T const* other) const { return object_ == other; }

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>::adopt(new T(std::forward<Args>(args)...));
}

// Null when the object is not a T.
template <class T, class Base>
Ptr<T> dynamicCast(Ptr<Base> const& object) {
  return dynamic_cast<T*>(object.get());
}

}  // namespace Mox
