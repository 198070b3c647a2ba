// Picks <coroutine> where the standard library has it and the experimental header elsewhere
// (the web toolchain's library only ships the latter), under one namespace alias.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace ss::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ss::co
#else
#include <experimental/coroutine>
namespace ss::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ss::co
#endif
