// InlineFunction: a callable kept inside the object, for listeners that code adds to controls.
//
// It holds a lambda or function object of up to kCapacity bytes that is trivially copyable
// (captures of pointers, references and plain values: `[this, handler]`, `[this, answer]`), so
// that adding, replacing and copying listeners never allocates, and copying one is a plain
// copy of bytes. A larger or owning capture does not compile; capture a pointer to it instead.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ss {

template <class Signature>
class InlineFunction;

template <class R, class... Args>
class InlineFunction<R(Args...)> {
 public:
  // Room for `this` and a pointer to a member function, with a little to spare.
  static constexpr size_t kCapacity = 32;

  InlineFunction() = default;
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      InlineFunction(F&& f) {  // NOLINT: converts from any fitting callable, as std::function does
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= kCapacity,
                  "the listener captures too much: capture a pointer to the state instead");
    static_assert(alignof(Stored) <= alignof(std::max_align_t));
    static_assert(std::is_trivially_copyable_v<Stored> && std::is_trivially_destructible_v<Stored>,
                  "a listener may capture only pointers, references and plain values");
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
    call_ = [](void* self, Args... args) -> R {
      return (*std::launder(static_cast<Stored*>(self)))(std::forward<Args>(args)...);
    };
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) const { return call_(storage_, std::forward<Args>(args)...); }

 private:
  alignas(std::max_align_t) mutable std::byte storage_[kCapacity] = {};
  R (*call_)(void*, Args...) = nullptr;
};

}  // namespace ss
