#pragma once

#include <Pellar/Private/CachedEvent.h>
#include <Pellar/Private/database/CacheRows.h>

#include <Groundel/Singleton.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pel {

/// The table of cached events. Database failures are logged, never thrown. One thread at a time.
///
/// Damage is met on one path. At its first sign (a read that fails so, a row out of turn or not of ours, an index that
/// names other rows than the table, a header or a schema other than this library writes, a file that SQLite refuses),
/// the rows that the host has not had are copied, as far as any route reaches them, into a new file, which takes the
/// damaged file's place; the damaged file is put aside unchanged, and the work goes on over the copy. Nothing is ever
/// written into a damaged file.
class CEventCacheOperate : public Groundel::CSingleton<CEventCacheOperate> {
public:
    using Receiver = std::function<void(VXR::struVxrEventInfo& event, const HeldText& extra)>;

    /// Stores the batch in one transaction and returns true, or returns false and stores none of it: then the file is
    /// locked, full, failing, or damaged beyond a copy. A row that fails on its own, such as one whose `Guid` is stored
    /// already, is skipped.
    bool InsertEvents(const EventBatch& batch);

    /// Hands over every stored event in the order of storing, one in memory at a time, deletes what the host has had
    /// once a second and the file at the end, and closes the connection for good. After damage it goes on over a copy
    /// of what can be read; where no copy can be made, it hands over what can be read from the damaged file itself,
    /// which stays for the next run. After any other failure the file keeps the rows that the host has not had.
    void ReplayAndDelete(const Receiver& receive);

private:
    /// What the file is: ready for use; one that cannot be used for now (locked, or failing); or damaged, for the
    /// reason that `why` gives.
    enum class Found { Ready, Busy, Damaged };
    struct State {
        Found found;
        std::string why = {};
        bool copy = false; ///< Whether it is a copy that has just taken the place of a damaged file.
    };

    /// Opens the file and makes sure of its header, its schema and its table, unless that has been done; tried afresh
    /// after each failure. It writes nothing into a file that is not ready.
    State Open();

    /// Opens the file, or takes the `damage` that the open file has shown. A damaged file is replaced, once, by a copy
    /// of what can be read but the rows that the host has had, and the copy is opened in turn.
    State Prepare(std::string damage = {}, std::optional<Had> had = std::nullopt);

    /// Replaces a damaged file by a copy of what can be read but the rows that the host has had, puts the damaged file
    /// aside, and opens the copy. Where another file has taken the damaged file's name meanwhile, that is judged
    /// afresh.
    State Mend(const std::string& why, std::optional<Had> had);

    bool opened = false;
};

} // namespace pel
