#include <Groundel/MessageLoop.h>

namespace Groundel {

CTask::~CTask() = default;

CMessageLoopWorkThread::~CMessageLoopWorkThread()
{
    Stop();
}

bool CMessageLoopWorkThread::Start()
{
    const std::lock_guard lock(mutex);
    if (accepting)
        return false;
    thread = std::thread([this] {
        while (const auto task = WaitForTask())
            task->Run();
    });
    accepting = true;
    return true;
}

void CMessageLoopWorkThread::Stop()
{
    {
        const std::lock_guard lock(mutex);
        accepting = false;
    }
    changed.notify_one();
    if (thread.joinable())
        thread.join();
}

bool CMessageLoopWorkThread::PostTask(CTask* task)
{
    std::unique_ptr<CTask> owned(task);
    const std::lock_guard lock(mutex);
    if (!owned || !accepting)
        return false;
    tasks.push_back(std::move(owned));
    changed.notify_one();
    return true;
}

std::unique_ptr<CTask> CMessageLoopWorkThread::WaitForTask()
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !tasks.empty() || !accepting; });
    if (tasks.empty())
        return nullptr;
    auto task = std::move(tasks.front());
    tasks.pop_front();
    return task;
}

} // namespace Groundel
