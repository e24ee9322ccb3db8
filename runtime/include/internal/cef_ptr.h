// CefRefPtr: an owning pointer to a reference-counted object. It holds one
// reference while it points at an object.

#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_

#include <cstddef>
#include <utility>

// Ties an object's count to the pointers that own it: construction from a raw pointer adds a
// reference, destruction releases it, and a move hands it over with the count unchanged.
// Assignments build a temporary and swap with it.
template <class T>
using CefRawPtr = T*;

template <class T>
class CefRefPtr {
 public:
  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}  // NOLINT(runtime/explicit)
  CefRefPtr(T* p) : ptr_(p) {   // NOLINT(runtime/explicit)
    if (ptr_)
      ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr& other) : CefRefPtr(other.ptr_) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& other)  // NOLINT(runtime/explicit)
      : CefRefPtr(other.get()) {}
  CefRefPtr(CefRefPtr&& other) noexcept : ptr_(other.ptr_) {
    // Without this, both destructors would release the one reference.
    other.ptr_ = nullptr;
  }
  ~CefRefPtr() {
    if (ptr_)
      ptr_->Release();
  }

  CefRefPtr& operator=(T* p) {
    // The new reference is taken before the temporary releases the old one, so reassigning the
    // object already held moves its count from 1 to 2 and back, never to 0.
    CefRefPtr(p).swap(*this);
    return *this;
  }
  CefRefPtr& operator=(const CefRefPtr& other) { return *this = other.ptr_; }
  CefRefPtr& operator=(CefRefPtr&& other) noexcept {
    CefRefPtr(std::move(other)).swap(*this);
    return *this;
  }
  CefRefPtr& operator=(std::nullptr_t) {
    CefRefPtr().swap(*this);
    return *this;
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  operator T*() const { return ptr_; }  // NOLINT(runtime/explicit)

  void swap(CefRefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

 private:
  T* ptr_ = nullptr;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_
