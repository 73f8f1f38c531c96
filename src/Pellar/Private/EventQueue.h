#pragma once

#include <Pellar/Private/CachedEvent.h>

#include <condition_variable>
#include <mutex>

namespace pel {

/// A bounded blocking queue. A thread that has to wait says so on standard output.
class EventQueue {
public:
    explicit EventQueue(unsigned maxSize) : maxSize(maxSize) {}

    /// Waits while the queue is full, then appends all of `records`, which is left empty.
    void Push(EventBatch&& records);

    /// Waits while the queue is empty, then moves all of it into `out`, which must be empty.
    void PopAll(EventBatch& out);

    /// Moves all that is queued into `out`, which must be empty, without waiting. Returns the `Size` of the records
    /// moved, added up.
    std::size_t TakeAll(EventBatch& out);

private:
    EventBatch items;
    std::size_t bytes = 0;
    std::mutex mutex;
    std::condition_variable notEmpty;
    std::condition_variable notFull;
    const unsigned maxSize;
};

} // namespace pel
