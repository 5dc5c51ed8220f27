#pragma once
// The standard coroutine support, also where the library still keeps it under
// std::experimental (the browser build's libc++, with clang 14): the names the engine uses are
// brought into std there, and clang takes std::experimental's traits on its own.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
