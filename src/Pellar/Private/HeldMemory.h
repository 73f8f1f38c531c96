#pragma once

#include <cstddef>
#include <new>

namespace pel {

/// Memory for what the cache holds on its way from the gateway's threads to the file: records, their pictures and their
/// extra texts. A gateway thread takes it, and the writer or the replay gives it back. From the heap, what one thread
/// allocates and another frees stays with the allocating thread's arena, so that a few gateway threads could keep many
/// times what is held. This memory is mapped from the system in chunks, and a chunk goes back to the system once
/// nothing in it is held, whichever threads took and gave back; what is large is mapped alone. From the unload on, no
/// chunk is kept for later: each goes back once nothing in it is held. Any thread may call.
namespace held {

/// Null if the system has no memory.
void* Take(std::size_t size) noexcept;

/// Gives back what `Take` returned. Null is ignored.
void Give(void* memory) noexcept;

/// A standard allocator over held memory.
template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class Other>
    Allocator(const Allocator<Other>&) noexcept
    {}

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / kBytes)
            throw std::bad_alloc();
        if (void* memory = Take(count * kBytes))
            return static_cast<T*>(memory);
        throw std::bad_alloc();
    }

    void deallocate(T* memory, std::size_t) noexcept { Give(memory); }

    // A deque allocates its map of block pointers through this too, with T a pointer.
    static constexpr std::size_t kBytes = sizeof(T); // NOLINT(bugprone-sizeof-expression)

    template <class Other>
    bool operator==(const Allocator<Other>&) const noexcept
    {
        return true;
    }
    template <class Other>
    bool operator!=(const Allocator<Other>&) const noexcept
    {
        return false;
    }
};

} // namespace held
} // namespace pel
