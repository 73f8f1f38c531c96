#include <Pellar/Private/HeldMemory.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) (static_cast<void>(address), static_cast<void>(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) (static_cast<void>(address), static_cast<void>(size))
#endif

namespace pel::held {
namespace {

// What is taken lies in a chunk, behind a header that names the chunk. Taking moves on through the current chunk, and
// a chunk whose last piece is given back goes back to the system. What the cache holds is given back in about the
// order in which it was taken, so few chunks are ever held for a piece or two.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// From this size a piece is mapped alone, so that the end of a chunk that it does not fit wastes less than this.
constexpr std::size_t kAloneFrom = std::size_t{64} << 10;

constexpr std::size_t kAlignment = alignof(std::max_align_t);

constexpr std::size_t Aligned(std::size_t size)
{
    return (size + kAlignment - 1) / kAlignment * kAlignment;
}

struct Chunk {
    /// The pieces not yet given back, and one more while the chunk is the current one.
    std::atomic<std::size_t> taken{0};
};

struct alignas(kAlignment) Header {
    Chunk* chunk;      ///< Null for a piece that is mapped alone.
    std::size_t bytes; ///< What the piece takes up, header included.
};

constexpr std::size_t kFirstPiece = Aligned(sizeof(Chunk));

void* Map(std::size_t bytes) noexcept
{
#ifdef _WIN32
    return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : memory;
#endif
}

void Unmap(void* memory, std::size_t bytes) noexcept
{
#ifdef _WIN32
    static_cast<void>(bytes);
    VirtualFree(memory, 0, MEM_RELEASE);
#else
    munmap(memory, bytes);
#endif
}

/// A piece that has its own mapping. Null if the system has no memory.
Header* MapAlone(std::size_t bytes) noexcept
{
    void* memory = Map(bytes);
    return memory ? new (memory) Header{nullptr, bytes} : nullptr;
}

// Under the address sanitizer all of a chunk but what is taken is poisoned, headers included, so that a read or write
// past a piece is caught as it would be on the heap.

/// The chunks that pieces are taken from.
class Chunks {
public:
    Chunks() = default;
    Chunks(const Chunks&) = delete;
    Chunks& operator=(const Chunks&) = delete;

    /// Null if the system has no memory.
    Header* Take(std::size_t bytes) noexcept
    {
        const std::lock_guard lock(mutex);
        // From the unload on no chunk is begun, so that none is left mapped.
        if (closed)
            return MapAlone(bytes);
        if (current && current->taken == 1) {
            used = kFirstPiece; // All of it is back: start again from its beginning.
        } else if (!current || used + bytes > kChunkBytes) {
            if (current)
                Retire(current);
            current = std::exchange(spare, nullptr);
            if (!current)
                current = New();
            if (!current)
                return nullptr;
            current->taken = 1;
            used = kFirstPiece;
        }
        char* piece = reinterpret_cast<char*>(current) + used;
        ASAN_UNPOISON_MEMORY_REGION(piece, sizeof(Header));
        auto* header = new (piece) Header{current, bytes};
        used += bytes;
        ++current->taken;
        return header;
    }

    void Give(Chunk* chunk) noexcept
    {
        if (--chunk->taken == 0) {
            const std::lock_guard lock(mutex);
            Keep(chunk);
        }
    }

    /// At the unload: gives back the chunks that hold nothing, and each of the others once nothing in it is held.
    void Close() noexcept
    {
        // At a process's exit, Windows has ended the other threads first, and one may have ended in here: what the
        // chunks hold then goes with the process.
        const std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        closed = true;
        Release(std::exchange(spare, nullptr));
        if (current)
            Retire(std::exchange(current, nullptr));
    }

private:
    static Chunk* New() noexcept
    {
        void* memory = Map(kChunkBytes);
        if (!memory)
            return nullptr;
        ASAN_POISON_MEMORY_REGION(static_cast<char*>(memory) + kFirstPiece, kChunkBytes - kFirstPiece);
        return new (memory) Chunk;
    }

    static void Release(Chunk* chunk) noexcept
    {
        if (!chunk)
            return;
        ASAN_UNPOISON_MEMORY_REGION(chunk, kChunkBytes);
        Unmap(chunk, kChunkBytes);
    }

    /// Under `mutex`: the chunk is no longer the current one.
    void Retire(Chunk* chunk) noexcept
    {
        if (--chunk->taken == 0)
            Keep(chunk);
    }

    /// Under `mutex`: nothing in the chunk is held. One such chunk is kept, so that a steady flow of events does not
    /// map and unmap a chunk for each.
    void Keep(Chunk* chunk) noexcept
    {
        if (!spare && !closed)
            spare = chunk;
        else
            Release(chunk);
    }

    std::mutex mutex;
    Chunk* current = nullptr;
    std::size_t used = 0;
    Chunk* spare = nullptr;
    bool closed = false;
};

/// Made on first use and never destroyed, its mutex included: a piece may still be taken or given back while the
/// library is unloaded or the process exits, by the destructor of another static object or by a thread that is still
/// at work.
Chunks& TheChunks()
{
    alignas(Chunks) static unsigned char storage[sizeof(Chunks)];
    static Chunks* const chunks = new (storage) Chunks;
    return *chunks;
}

/// Constant-initialised, so that it is destroyed after every static object that is made later, such as the ones that
/// hold pieces, and so at the unload and the exit. It gives the chunks back to the system, which would otherwise keep
/// them mapped after the unload; a chunk that still holds a piece goes once that is given back.
struct CloseAtUnload {
    constexpr CloseAtUnload() = default;
    CloseAtUnload(const CloseAtUnload&) = delete;
    CloseAtUnload& operator=(const CloseAtUnload&) = delete;
    ~CloseAtUnload() { TheChunks().Close(); }
} closeAtUnload;

} // namespace

void* Take(std::size_t size) noexcept
{
    if (size > static_cast<std::size_t>(-1) - sizeof(Header) - kAlignment)
        return nullptr;
    const std::size_t bytes = Aligned(sizeof(Header) + size);
    Header* header = bytes >= kAloneFrom ? MapAlone(bytes) : TheChunks().Take(bytes);
    if (!header)
        return nullptr;
    ASAN_UNPOISON_MEMORY_REGION(header + 1, size);
    ASAN_POISON_MEMORY_REGION(header, sizeof(Header));
    return header + 1;
}

void Give(void* memory) noexcept
{
    if (!memory)
        return;
    Header* header = static_cast<Header*>(memory) - 1;
    ASAN_UNPOISON_MEMORY_REGION(header, sizeof(Header));
    if (Chunk* chunk = header->chunk) {
        ASAN_POISON_MEMORY_REGION(header, header->bytes);
        TheChunks().Give(chunk);
    } else {
        Unmap(header, header->bytes);
    }
}

} // namespace pel::held
