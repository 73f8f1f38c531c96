/*
 * Puts a thin layer over SQLite's default file system that can make chosen reads of a database
 * fail. The constructor sets the counters and registers the layer as the new default, `Open` wraps
 * each file opened through it, and `Read` decides whether to fail or to pass the call on. The
 * counters are shared by all files of the process, so reads through several connections count
 * together.
 */
#include <Support/FailingReads.h>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace {

std::atomic<int> readsBeforeFailing{0};
std::atomic<int> failuresLeft{0};
std::atomic<int> failed{0};
FailingReads::Failure failureKind = FailingReads::Failure::IoError;

// Null until the shim is installed, which the constructor uses to refuse a second one.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

/// The shim's file, with the real one right behind it.
struct File {
    // Must be the first member, because SQLite holds a pointer to it and the functions here cast
    // that back to `File`.
    sqlite3_file base;
    sqlite3_file* real;
    bool database;
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    // The order of the conditions matters: journals use up no count, and failures are used up only
    // once the waiting is over. With 2 reads to wait for, the counter goes to 1, 0 and -1, so the
    // third read is the first to fail.
    if (reinterpret_cast<File*>(file)->database && --readsBeforeFailing < 0 && failuresLeft-- > 0) {
        ++failed;
        if (failureKind == FailingReads::Failure::IoError)
            return SQLITE_IOERR_READ;
        // SQLite expects the part of the buffer that a short read did not fill to be zero.
        std::memset(buffer, 0, static_cast<std::size_t>(amount));
        return SQLITE_IOERR_SHORT_READ;
    }
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

// Every other call goes to the real file as it is.
const sqlite3_io_methods methods = {
    3,
    [](sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); },
    Read,
    [](sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    },
    [](sqlite3_file* file, sqlite3_int64 size) { return Real(file)->pMethods->xTruncate(Real(file), size); },
    [](sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); },
    [](sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); },
    [](sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); },
    [](sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); },
    [](sqlite3_file* file, int* out) { return Real(file)->pMethods->xCheckReservedLock(Real(file), out); },
    [](sqlite3_file* file, int op, void* argument) {
        return Real(file)->pMethods->xFileControl(Real(file), op, argument);
    },
    [](sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); },
    [](sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); },
    [](sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
    },
    [](sqlite3_file* file, int offset, int count, int flags) {
        return Real(file)->pMethods->xShmLock(Real(file), offset, count, flags);
    },
    [](sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); },
    [](sqlite3_file* file, int remove) { return Real(file)->pMethods->xShmUnmap(Real(file), remove); },
    // No memory map, so that every page comes through `Read`.
    [](sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        // Success with a null pointer tells SQLite that no mapping is available, and it falls back
        // to xRead.
        return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* base, int flags, int* outFlags)
{
    File& file = *reinterpret_cast<File*>(base);
    // The memory behind `file` belongs to this allocation, because the constructor enlarged
    // szOsFile by the size of `File`.
    file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const int result = real->xOpen(real, name, file.real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set exactly
    // when the real file has methods to forward to.
    file.base.pMethods = file.real->pMethods ? &methods : nullptr;
    return result;
}

} // namespace

FailingReads::FailingReads(int after, int count, Failure failure)
{
    // By now the default would be the shim itself, and its calls would forward to themselves
    // without end.
    if (real)
        throw std::logic_error("the shim is installed already");
    readsBeforeFailing = after;
    failuresLeft = count;
    failureKind = failure;
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real system's other functions, such as deleting files and telling the
    // time.
    shim = *real;
    shim.zName = "failing-reads";
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.xOpen = Open;
    // The 1 makes it the default, which affects only connections opened from now on. The counters
    // are set before this, so the first read already finds them ready.
    sqlite3_vfs_register(&shim, 1);
}

int FailingReads::Failed() const
{
    return failed;
}
