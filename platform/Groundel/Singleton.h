#pragma once

#include <Groundel/Markers.h>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>

namespace Groundel {
namespace details {

/// Owns one object, and publishes it complete to threads that take no lock.
template <class T>
class AtomicOwner : CNoncopyable {
public:
    ~AtomicOwner()
    {
        // The object is exactly a T, so it needs no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
        delete Get();
#pragma GCC diagnostic pop
    }

    T* Get() const
    {
        return object.load(std::memory_order_acquire);
    }
    void Adopt(T* created)
    {
        object.store(created, std::memory_order_release);
    }

private:
    std::atomic<T*> object{nullptr};
};

} // namespace details

/// Gives T one object, created on first use and destroyed when the module that holds `Instance` is unloaded.
/// Singletons go in the reverse order of their first `Instance` calls.
template <class T>
class CSingleton : CNoncopyable {
public:
    ~CSingleton();

    /// The one object. Any thread may call; once the object exists no lock is taken. If its constructor throws, the
    /// exception reaches the caller and the next call tries again.
    static T& Instance();

protected:
    CSingleton();
};

// Not inline, so that an `extern template` declaration keeps every other module from making statics of its own.
template <class T>
T& CSingleton<T>::Instance()
{
    static details::AtomicOwner<T> s_instance;
    static boost::mutex mutex;

    if (!s_instance.Get()) {
        const boost::lock_guard<boost::mutex> lock(mutex);
        if (!s_instance.Get())
            s_instance.Adopt(new T);
    }
    return *s_instance.Get();
}

template <class T>
CSingleton<T>::CSingleton() = default;

template <class T>
CSingleton<T>::~CSingleton() = default;

} // namespace Groundel
