#pragma once

#include <Pellar/Private/CachedEvent.h>

#include <Groundel/Singleton.h>

#include <cstdint>
#include <functional>
#include <string>

namespace pel {

/// The table of cached events. Database failures are logged, never thrown. One thread at a time.
class CEventCacheOperate : public Groundel::CSingleton<CEventCacheOperate> {
public:
    using Receiver = std::function<void(VXR::struVxrEventInfo& event, const std::string& extra)>;

    /// Stores the batch in one transaction and returns true, or returns false and stores none of it: then the file is
    /// locked, full, failing, or cannot take events at all. A row that fails on its own, such as one whose `Guid` is
    /// stored already, is skipped.
    bool InsertEvents(const EventBatch& batch);

    /// Hands over every stored event in the order of storing, one in memory at a time, deletes what the host has had,
    /// and closes the connection for good. The file is deleted once it holds nothing that the host has not had: when
    /// it was read to its end, or is no database, or its table is not ours. After any other failure it keeps the rows
    /// that were not read, for the next run, unless it is found damaged at a second replay.
    void ReplayAndDelete(const Receiver& receive);

private:
    /// `Damaged`: ours, but an earlier replay could neither read it to its end nor delete from it.
    enum class File { Closed, Ours, Damaged, Foreign };

    /// Opens the file and makes sure of the table, unless that has been done. Tried afresh after each failure.
    File Open();
    static bool CreateUpdateDB();
    static bool CreateDB();

    File file = File::Closed;

    /// The rows up to here reached the host in an earlier replay, but could not be deleted then.
    std::int64_t replayed = 0;
};

} // namespace pel
