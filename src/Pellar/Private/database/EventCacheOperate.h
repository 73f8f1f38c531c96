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
    /// locked, full, failing, damaged (and replaced for the next try by what can be read of it), or cannot take events
    /// at all. A row that fails on its own, such as one whose `Guid` is
    /// stored already, is skipped.
    bool InsertEvents(const EventBatch& batch);

    /// Hands over every stored event in the order of storing, one in memory at a time, deletes what the host has had,
    /// and closes the connection for good. It reads on past damage: every row that can be reached by its rowid is
    /// handed over once, and a file that held rows that could not be read is put aside once the rest has been handed
    /// over. After any other failure the file keeps the rows that were not read, for the next run.
    void ReplayAndDelete(const Receiver& receive);

private:
    /// Opens the file and makes sure of the table, unless that has been done. A file that cannot be read as the cache
    /// is put aside and a new one made in its place. Tried afresh after each failure.
    bool Open();
    static bool CreateUpdateDB();
    static bool CreateDB();

    /// A file that fails a write with damage is copied, as far as it can be read, into a new file, which takes its
    /// place; the damaged file is put aside. Unless that fails: then it stays in use.
    void Salvage();

    bool opened = false;

    /// The rows up to here reached the host in an earlier replay, or could not be read then, but could not be
    /// deleted.
    std::int64_t replayed = 0;
};

} // namespace pel
