#pragma once
// Every handler that Qt calls (a slot, a connected lambda, a timer's tick, an event override or
// filter) runs through here: an error it raises is shown in the standard error box at the
// handler's own entry and the program goes on with the next event. No exception may unwind
// through Qt's frames; Qt leaves that undefined and loses what those frames held.
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// The standard error box for an error a handler raised: its message, or a general one for an
// error that is no std::exception. A box that itself fails is written to standard error.
void ShowHandlerError(std::exception_ptr error) noexcept;

// Runs `handler` now. On an error it returns a value-initialised result (false for an event
// filter: the event goes on as if unfiltered), once the box is closed.
template <class Handler>
std::invoke_result_t<Handler&> Guarded(Handler&& handler) noexcept {
  using Result = std::invoke_result_t<Handler&>;
  std::exception_ptr error;
  try {
    return std::invoke(handler);
  } catch (...) {
    // The box runs its own event loop: shown outside the catch, not inside the exception's life.
    error = std::current_exception();
  }
  ShowHandlerError(error);
  if constexpr (!std::is_void_v<Result>) return Result{};
}

// A callable for QObject::connect that runs `handler` through Guarded. It takes any leading part
// of the signal's arguments that `handler` takes, as a connection to `handler` itself would.
template <class Handler>
class GuardedSlot {
 public:
  explicit GuardedSlot(Handler handler) : handler_(std::move(handler)) {}

  template <class... Args>
    requires std::invocable<Handler&, Args...>
  void operator()(Args&&... args) {
    Guarded([&] { std::invoke(handler_, std::forward<Args>(args)...); });
  }

 private:
  Handler handler_;
};

template <class Handler>
GuardedSlot<std::decay_t<Handler>> Guard(Handler&& handler) {
  return GuardedSlot<std::decay_t<Handler>>(std::forward<Handler>(handler));
}

// A member function of `object` as a guarded slot: connect(sender, signal, this, Guard(this, &Window::Run)).
template <class Object, class Method>
  requires std::is_member_function_pointer_v<Method>
auto Guard(Object* object, Method method) {
  return Guard([object, method]<class... Args>(Args&&... args)
                 requires std::invocable<Method, Object*, Args...>
               { std::invoke(method, object, std::forward<Args>(args)...); });
}

}  // namespace platform
