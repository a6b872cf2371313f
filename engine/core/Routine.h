#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

// What a suspended routine waits for; the scene's scheduler checks it in the loop phase named here.
enum class WaitKind : std::uint8_t { None, NextFrame, FixedUpdate, EndOfFrame, Seconds };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;             // game time for Seconds
    std::int64_t afterFrame = -1; // the frame it suspended in: never resumed in that same frame
    std::int64_t afterTick = -1;  // the physics tick it suspended in
};

struct RoutineRoot;

// A timed routine: a C++20 coroutine a component starts and the scene resumes.
//   engine::Routine blink() { co_await WaitForSeconds{0.5f}; ... }
// A routine may co_await another Routine: the caller resumes when the callee ends.
class Routine {
public:
    struct promise_type {
        RoutineRoot* root = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Frames come from a recycling pool so routines started during play do not hit the heap
        // once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it as a nested step of the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
    void await_resume() noexcept {}

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// The scheduler's record of one running routine (the outermost coroutine and the innermost one
// that is suspended right now).
struct Time;
struct RoutineRoot {
    Routine::Handle top;
    std::coroutine_handle<> current;
    RoutineWait wait;
    const Time* clock = nullptr;
    bool done = false;
};

namespace detail {
// Records that `h` is the coroutine to resume and returns the wait to fill in.
RoutineWait& suspendOn(std::coroutine_handle<Routine::promise_type> h);
std::int64_t frameOf(std::coroutine_handle<Routine::promise_type> h);
std::int64_t tickOf(std::coroutine_handle<Routine::promise_type> h);
double timeOf(std::coroutine_handle<Routine::promise_type> h);
} // namespace detail

// Resumed in the next frame, after the frame tick.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& w = detail::suspendOn(h);
        w.kind = WaitKind::NextFrame;
        w.afterFrame = detail::frameOf(h);
    }
    void await_resume() const noexcept {}
};

// Resumed after the next physics tick (one tick per wait, wherever it was asked for).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& w = detail::suspendOn(h);
        w.kind = WaitKind::FixedUpdate;
        w.afterTick = detail::tickOf(h);
    }
    void await_resume() const noexcept {}
};

// Resumed at the end of this frame, after rendering and the GUI passes.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& w = detail::suspendOn(h);
        w.kind = WaitKind::EndOfFrame;
        w.afterFrame = detail::frameOf(h) - 1;
    }
    void await_resume() const noexcept {}
};

// Waits in scaled game time, so a frozen time scale holds the routine. Never resumes in the frame
// it was asked for.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& w = detail::suspendOn(h);
        w.kind = WaitKind::Seconds;
        w.until = detail::timeOf(h) + seconds;
        w.afterFrame = detail::frameOf(h);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
