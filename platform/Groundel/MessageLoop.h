#pragma once

#include <Groundel/Export.h>
#include <Groundel/Singleton.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Groundel {

/// A piece of work for the message loop.
class PLATFORM_API CTask {
public:
    virtual ~CTask();

    /// Must not throw.
    virtual void Run() = 0;
};

/// One thread that runs posted tasks in order. `Start` and `Stop` are called from one thread at a time, and not from
/// a task.
class PLATFORM_API CMessageLoopWorkThread : public CSingleton<CMessageLoopWorkThread> {
public:
    ~CMessageLoopWorkThread();

    /// False if the thread runs already.
    bool Start();

    /// Runs what has been posted, then ends the thread. Does nothing if it is not running.
    void Stop();

    /// Takes ownership of the task and destroys it after it has run. While the loop is stopped the task is destroyed
    /// unrun and the result is false. Any thread may call.
    bool PostTask(CTask* task);

private:
    std::unique_ptr<CTask> WaitForTask();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<CTask>> tasks;
    bool accepting = false;
    std::thread thread;
};

} // namespace Groundel
