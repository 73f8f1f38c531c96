#pragma once

#include <Pellar/Private/CachedEvent.h>

#include <Groundel/Singleton.h>

#include <functional>
#include <string>

namespace pel {

/// The table of cached events. Database failures are logged, never thrown. One thread at a time.
class CEventCacheOperate : public Groundel::CSingleton<CEventCacheOperate> {
public:
    using Receiver = std::function<void(VXR::struVxrEventInfo& event, const std::string& extra)>;

    /// The first call opens the file and makes sure of the table.
    void OpenOnce();

    /// Stores the batch in one transaction. A row that fails, such as one whose `Guid` is stored already, is skipped.
    /// If another program keeps the file locked, the batch is given up.
    static void InsertEvents(const EventBatch& batch);

    /// Hands over every stored event, one in memory at a time, and closes the connection for good. The file is deleted
    /// if it was read to its end or is damaged, and kept after any other failure.
    void ReplayAndDelete(const Receiver& receive);

private:
    static bool CreateUpdateDB();
    static bool CreateDB();

    bool opened = false;
};

} // namespace pel
