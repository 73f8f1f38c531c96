#pragma once

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <map>

namespace pel {

/// The host's callbacks of one kind, each with its user pointer. Several threads may dispatch at once; a change waits
/// for them, and a dispatch that begins while it waits starts only once they have ended, since the shared mutex holds
/// new readers back while a writer waits.
template <class Callback>
class CallbackMap {
public:
    void Register(Callback callback, void* user)
    {
        const boost::unique_lock<boost::shared_mutex> lock(mutex);
        if (callback)
            callbacks.emplace(callback, user);
    }

    void UnRegister(Callback callback)
    {
        const boost::unique_lock<boost::shared_mutex> lock(mutex);
        callbacks.erase(callback);
    }

    template <class... Arguments>
    void Dispatch(Arguments... arguments)
    {
        const boost::shared_lock<boost::shared_mutex> lock(mutex);
        for (const auto& [callback, user] : callbacks)
            callback(arguments..., user);
    }

private:
    std::map<Callback, void*> callbacks;
    boost::shared_mutex mutex;
};

} // namespace pel
