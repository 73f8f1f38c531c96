#include <Pellar/Private/EventQueue.h>

#include <iostream>
#include <sstream>
#include <thread>
#include <utility>

namespace pel {
namespace {

void ReportWait(const char* reason)
{
    // A3 AC is the full-width comma in GBK. The id stays plain decimal whatever the host has done to std::cout.
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << reason << "\xA3\xAC"
         << "thread id: " << std::this_thread::get_id() << '\n';
    std::cout << line.str() << std::flush;
}

} // namespace

void EventQueue::Push(EventBatch&& records)
{
    std::unique_lock lock(mutex);
    while (items.size() >= maxSize) {
        ReportWait("full, waiting");
        notFull.wait(lock);
    }
    for (const CachedEvent& record : records)
        bytes += record.Size();
    items.splice(std::move(records));
    notEmpty.notify_one();
}

void EventQueue::PopAll(EventBatch& out)
{
    std::unique_lock lock(mutex);
    while (items.empty()) {
        ReportWait("empty,waiting");
        notEmpty.wait(lock);
    }
    out.swap(items);
    bytes = 0;
    notFull.notify_one();
}

std::size_t EventQueue::TakeAll(EventBatch& out)
{
    const std::lock_guard lock(mutex);
    out.swap(items);
    notFull.notify_one();
    return std::exchange(bytes, 0);
}

} // namespace pel
