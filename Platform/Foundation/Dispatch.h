#pragma once
// The main-thread run loop: work queued for the main thread and file descriptors
// watched on its behalf run only when the main thread pumps the loop (a program's
// event loop, or a test that drives it). The global queue: a pool of worker threads
// for parallel work that the caller waits for.
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <stop_token>

namespace QorPlatform::Foundation {

// The process's initial thread.
bool IsMainThread();

// Queues work for the main thread; callable from any thread.
void DispatchAsyncMain(std::function<void()> work);

// Runs the work on the main thread and waits until it has run: at once when called
// there, else through the main queue (modal loops pump it, so a hand-over is served
// while an alert runs). An exception of the work is rethrown to the caller. Throws
// MainLoopGone, without running the work, once the main loop is torn down (the process
// is ending), so a worker never waits for a main thread that no longer pumps.
void DispatchSyncMain(const std::function<void()>& work);

struct MainLoopGone : std::runtime_error {
    MainLoopGone() : std::runtime_error("the main loop is torn down") {}
};

// The same, for a worker its owner may ask to stop: once stop is requested a hand-over
// not yet begun by the main thread is abandoned and HandOverStopped thrown, so an owner
// on the main thread can ask, then join, without waiting for its own loop.
void DispatchSyncMain(const std::function<void()>& work, std::stop_token stop);

struct HandOverStopped : std::runtime_error {
    HandOverStopped() : std::runtime_error("the hand-over was stopped") {}
};

// Runs queued work and the callbacks of ready descriptors once, first waiting up to
// timeout for something to do. Returns the number of items run. Main thread only.
std::size_t RunMainLoopOnce(std::chrono::milliseconds timeout);

// Pumps until done() is true (checked after every pass) or the timeout ends; returns done().
bool RunMainLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

using MainLoopSourceId = std::uint64_t;
// Calls onReadable on the main thread whenever fd is readable (level triggered).
MainLoopSourceId AddMainLoopFdSource(int fd, std::function<void()> onReadable);
// After it returns the callback is not started again.
void RemoveMainLoopFdSource(MainLoopSourceId id);

// One descriptor a toolkit's event loop can watch: readable while main work is queued or
// a watched descriptor is ready; then call RunMainLoopOnce with a zero timeout. Lives for
// the process; -1 when it cannot be made.
int MainLoopPollDescriptor();

// Runs the work once on one of the global queue's workers and returns at once. Work
// not yet started when the program ends is not run; work running then is waited for.
void DispatchAsyncGlobal(std::function<void()> work);

// The program's end, once its run loop has stopped and before the catalogues and statics
// that background work reads are destroyed: every serial queue and the global queue drop
// the work not yet started and refuse later work, and the work running is waited for.
// DispatchApply still runs, on the calling thread. Not from background work itself.
void StopBackgroundWork();
// Work a higher library runs on threads of its own: StopBackgroundWork calls each stop,
// after the queues have stopped, to wait for that work too. Kept for the program's life.
void AddBackgroundWorkStop(std::function<void()> stop);

// The global queue's worker count (at least 1).
std::size_t GlobalQueueWidth();

// Runs work(0) ... work(iterations - 1), each exactly once, on the global queue's
// workers and the calling thread; returns when every one has finished. The first
// exception thrown by an iteration is rethrown here after all have ended. Called
// from inside an iteration it runs its iterations on that thread.
void DispatchApply(std::size_t iterations, const std::function<void(std::size_t)>& work);

} // namespace QorPlatform::Foundation
