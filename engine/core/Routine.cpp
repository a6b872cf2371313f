/*
 * Provides memory for coroutine frames and passes control between nested routines. One RoutineRoot
 * serves a whole chain of awaiting routines: awaiting a child makes it current and runs it at
 * once, and its end resumes the caller, until the outermost one ends and marks the root done. The
 * wait types use suspendOn to record which handle to resume and what it waits for.
 */
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <array>
#include <cstdlib>
#include <new>

namespace engine {

namespace {

// Size-class free lists for coroutine frames. Blocks are never returned to the heap; the game
// starts the same kinds of routines over and over, so the lists stay small.
struct FramePool {
    // A 300-byte frame takes a 512-byte block; one of 5000 bytes fits no class and goes straight
    // to malloc and free.
    static constexpr std::array<std::size_t, 6> kSizes{128, 256, 512, 1024, 2048, 4096};
    // The link lives inside the free block itself, so the lists need no memory of their own.
    struct Block {
        Block* next;
    };
    std::array<Block*, kSizes.size()> free{};

    static int classOf(std::size_t n) {
        for (std::size_t i = 0; i < kSizes.size(); ++i)
            if (n <= kSizes[i]) return static_cast<int>(i);
        return -1;
    }
    ~FramePool() {
        for (auto& head : free)
            while (head) std::free(std::exchange(head, head->next));
    }
};

FramePool& pool() {
    static FramePool p;
    return p;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const int c = FramePool::classOf(size);
    if (c < 0) {
        if (void* p = std::malloc(size)) return p;
        throw std::bad_alloc();
    }
    auto& head = pool().free[static_cast<std::size_t>(c)];
    if (head) return std::exchange(head, head->next);
    // Allocates the full class size, not the size asked for, so the block can later serve any
    // frame of its class.
    if (void* p = std::malloc(FramePool::kSizes[static_cast<std::size_t>(c)])) return p;
    throw std::bad_alloc();
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    // The size must lead to the same class as at allocation, or the block would land in the wrong
    // list.
    const int c = FramePool::classOf(size);
    if (c < 0) {
        std::free(p);
        return;
    }
    auto* b = static_cast<FramePool::Block*>(p);
    auto& head = pool().free[static_cast<std::size_t>(c)];
    b->next = head;
    head = b;
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& pr = h.promise();
    if (pr.continuation) {
        // Current goes back to the caller before it resumes, so the root no longer names the
        // finished child.
        if (pr.root) pr.root->current = pr.continuation;
        return pr.continuation;
    }
    // Without a continuation this is the outermost routine. The no-op handle returns control to
    // whoever resumed it.
    if (pr.root) pr.root->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
    auto& child = h_.promise();
    child.root = caller.promise().root;
    child.continuation = caller;
    if (child.root) child.root->current = h_;
    // Returning the handle starts the child right away, without nesting another resume call on the
    // stack.
    return h_;
}

namespace detail {

RoutineWait& suspendOn(std::coroutine_handle<Routine::promise_type> h) {
    // The root must be set before the routine first runs, as it is used unchecked here.
    RoutineRoot& r = *h.promise().root;
    r.current = h;
    // Cleared because each wait type fills in only its own fields; an old "until" must not linger.
    r.wait = {};
    return r.wait;
}

std::int64_t frameOf(std::coroutine_handle<Routine::promise_type> h) {
    const Time* t = h.promise().root->clock;
    // Without a clock, frame, tick and time read as 0.
    return t ? t->frameCount : 0;
}

std::int64_t tickOf(std::coroutine_handle<Routine::promise_type> h) {
    const Time* t = h.promise().root->clock;
    return t ? t->fixedTickCount : 0;
}

double timeOf(std::coroutine_handle<Routine::promise_type> h) {
    const Time* t = h.promise().root->clock;
    return t ? t->time : 0;
}

} // namespace detail
} // namespace engine
