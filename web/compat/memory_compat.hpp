// The C++ library of emscripten 3.1.6 (LLVM 14's) lacks std::make_unique_for_overwrite,
// which the program's text buffers use; the web build includes this in front of every
// source, so that the program's own folders build unchanged. A library that has it
// announces it, and then this adds nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {

template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t count) {
  return unique_ptr<T>(new remove_extent_t<T>[count]);
}

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}

}  // namespace std
#endif
