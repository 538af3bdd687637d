#pragma once

// A part of a program that can wait: a coroutine that runs until it awaits one of the facility's
// waits (sleepMs, a poll that waits for input, endProgram), stands there while whoever drives the
// program lets the time pass, and goes on when resumed. A Resumable that awaits another runs it to
// its end first, so a program is a stack of them whose innermost waits. Nothing runs until the
// Resumable is awaited or driven (runToEnd, startProgramRun in screen/run.h); destroying it
// destroys the stack it heads, wherever it stands.

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else  // the browser build's C++ library has them in std::experimental only
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif

template <class T>
class [[nodiscard]] Resumable;

namespace resumable_detail {

// Resumes `awaiter`. Out of line: clang 14 would make an inline resume at the end of a coroutine's
// step a tail call, which the browser build's WebAssembly does not have.
void resumeAwaiter(coro::coroutine_handle<> awaiter);

// A finished Resumable that stood in a wait on the way goes on with the one that awaited it, which
// then stands in that wait too; otherwise back to whoever resumed it. The resumes nest, but no
// deeper than the Resumables awaiting each other: every wait returns to whoever drives the program.
template <class Promise>
struct ReturnToAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Promise> done) noexcept {
        if (const coro::coroutine_handle<> awaiter = done.promise().awaiter) resumeAwaiter(awaiter);
    }
    void await_resume() const noexcept {}
};

template <class Promise>
struct PromiseBase {
    coro::coroutine_handle<> awaiter;
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToAwaiter<Promise> final_suspend() const noexcept { return {}; }
    void unhandled_exception() const noexcept { std::terminate(); }
};

template <class T>
struct Promise : PromiseBase<Promise<T>> {
    std::optional<T> value;
    Resumable<T> get_return_object() noexcept;
    void return_value(T v) { value = std::move(v); }
};

template <>
struct Promise<void> : PromiseBase<Promise<void>> {
    Resumable<void> get_return_object() noexcept;
    void return_void() const noexcept {}
};

}  // namespace resumable_detail

template <class T = void>
class [[nodiscard]] Resumable {
public:
    using promise_type = resumable_detail::Promise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    Resumable() = default;
    explicit Resumable(Handle handle) : handle_(handle) {}
    Resumable(Resumable&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Resumable& operator=(Resumable&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Resumable() {
        if (handle_) handle_.destroy();
    }

    // Whether it has run to its end (an empty one has nothing to run).
    bool done() const { return !handle_ || handle_.done(); }
    // Where it starts, for whoever drives it; empty when there is none.
    coro::coroutine_handle<> start() const { return handle_; }

    // Awaited: runs it to its end and gives its value. The awaiter goes on at once when it did not
    // wait; otherwise it stands in its wait, and goes on when it has finished.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(coro::coroutine_handle<> awaiter) {
        handle_.resume();
        if (handle_.done()) return false;
        handle_.promise().awaiter = awaiter;
        return true;
    }
    T await_resume() {
        if constexpr (!std::is_void_v<T>) return std::move(*handle_.promise().value);
    }

private:
    Handle handle_;
};

namespace resumable_detail {
template <class T>
Resumable<T> Promise<T>::get_return_object() noexcept {
    return Resumable<T>(coro::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Resumable<void> Promise<void>::get_return_object() noexcept {
    return Resumable<void>(coro::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace resumable_detail
