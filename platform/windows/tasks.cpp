/*
 * Runs tasks as threads that take turns through one queue of handles, guarded by a mutex. A thread
 * waits until its handle is at the front. To yield it moves the handle to the back and waits
 * again; to end it removes the handle for good.
 */
#include "platform/windows/tasks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace win {
namespace {

constexpr HTASK kHostTask = 1;

/// Each task has a thread for its stack. Only the one at the front of `turns` runs.
struct Scheduler {
    std::mutex mutex;
    std::condition_variable turnPassed;
    std::deque<HTASK> turns{kHostTask};
    uint16_t lastHandle = kHostTask;

    bool Has(HTASK task) const { return std::find(turns.begin(), turns.end(), task) != turns.end(); }

    uint16_t NewHandle() {
        // The counter wraps at 16 bits, so 0 and the handles of tasks still in the queue are
        // passed over.
        do ++lastHandle;
        while (lastHandle == 0 || Has(lastHandle));
        return lastHandle;
    }
} scheduler;

thread_local HTASK currentTask = kHostTask;

void AwaitTurn() {
    std::unique_lock lock(scheduler.mutex);
    scheduler.turnPassed.wait(lock, [] { return scheduler.turns.front() == currentTask; });
}

enum class Afterwards { WaitAgain, End };

void PassTurn(Afterwards afterwards) {
    const std::lock_guard lock(scheduler.mutex);
    scheduler.turns.pop_front();
    if (afterwards == Afterwards::WaitAgain) scheduler.turns.push_back(currentTask);
    // All threads wait on the same condition, so waking just one could miss the one whose turn it
    // is.
    scheduler.turnPassed.notify_all();
}

}  // namespace

HTASK GetCurrentTask() { return currentTask; }

bool IsTask(HTASK task) {
    const std::lock_guard lock(scheduler.mutex);
    return scheduler.Has(task);
}

void Yield() {
    PassTurn(Afterwards::WaitAgain);
    AwaitTurn();
}

Task::Task(std::function<void()> work) {
    const std::lock_guard lock(scheduler.mutex);
    handle_ = scheduler.NewHandle();
    thread_ = std::thread([handle = handle_, run = std::move(work)]() mutable {
        currentTask = handle;
        AwaitTurn();
        run();
        run = nullptr;  // What it captured must go while it is still this task's turn.
        PassTurn(Afterwards::End);
    });
    scheduler.turns.push_back(handle_);
}

// Yields before it joins: joining at once would block the thread that holds the turn, and the task
// could never finish.
Task::~Task() {
    while (IsTask(handle_)) Yield();
    thread_.join();
}

HINSTANCE NewInstance() {
    const std::lock_guard lock(scheduler.mutex);
    return scheduler.NewHandle();
}

}  // namespace win
