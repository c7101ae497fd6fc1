#pragma once

#include <cstdint>
#include <functional>
#include <thread>

/// Cooperative multitasking: one task runs at a time, until it yields or ends. The host program is the first task.
namespace win {

using HTASK = uint16_t;
using HINSTANCE = uint16_t;

HTASK GetCurrentTask();

/// Whether that task has been started and has not ended.
bool IsTask(HTASK task);

/// Gives every other task one turn.
void Yield();

/// A further task. It has its first turn when the running task yields.
class Task {
public:
    explicit Task(std::function<void()> work);
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    /// Yields until the task has ended.
    ~Task();

    HTASK handle() const { return handle_; }

private:
    HTASK handle_;
    std::thread thread_;
};

/// The instance handle for a library that is being loaded.
HINSTANCE NewInstance();

}  // namespace win
