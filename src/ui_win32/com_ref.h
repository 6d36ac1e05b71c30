// A COM interface pointer that is released when it goes out of scope.
#pragma once

template <typename T>
struct TComRef {
  T* p = nullptr;
  TComRef() = default;
  TComRef(const TComRef&) = delete;
  TComRef& operator=(const TComRef&) = delete;
  ~TComRef() {
    if (p != nullptr) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};
