#include <Tabulix/SQLite3.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace Tabulix {
namespace {

constexpr int kBusyTimeoutMs = 2000;

// The page count of a file's header holds while the change counter and the number at this place agree.
constexpr std::size_t kChangeCounter = 24, kValidFor = 92;

void Check(int result, sqlite3* connection)
{
    if (result != SQLITE_OK)
        throw CSQlite3Error(result, sqlite3_errmsg(connection));
}

void Check(int result, const StatementHandle& statement)
{
    if (result != SQLITE_OK)
        Check(result, sqlite3_db_handle(statement.get()));
}

} // namespace

CSQlite3Error::CSQlite3Error(int code, const std::string& message) : std::runtime_error(message), code(code) {}

bool CSQlite3Error::IsDamagedFile() const
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool CSQlite3Error::IsNotADatabase() const
{
    return code == SQLITE_NOTADB;
}

bool CSQlite3Error::IsConstraint() const
{
    return code == SQLITE_CONSTRAINT;
}

bool CSQlite3Error::IsBusy() const
{
    return code == SQLITE_BUSY;
}

bool CSQlite3Error::IsReadOnly() const
{
    return code == SQLITE_READONLY;
}

bool CSQlite3Error::IsTransient() const
{
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_PROTOCOL:
    case SQLITE_MISUSE:
        return true;
    default:
        return false;
    }
}

void Release::operator()(sqlite3* connection) const
{
    sqlite3_close_v2(connection);
}

void Release::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void CSQLite3Statement::Bind(int parameter, std::int64_t value)
{
    Check(sqlite3_bind_int64(handle.get(), parameter, value), handle);
}

void CSQLite3Statement::Bind(int parameter, std::string_view text)
{
    // SQLite takes a null pointer for NULL, not for the empty text.
    const char* bytes = text.empty() ? "" : text.data();
    Check(sqlite3_bind_text64(handle.get(), parameter, bytes, text.size(), SQLITE_STATIC, SQLITE_UTF8), handle);
}

void CSQLite3Statement::Execute()
{
    sqlite3_step(handle.get());
    // The reset repeats the step's error.
    Check(sqlite3_reset(handle.get()), handle);
}

void CSQLite3Recordset::Next()
{
    if (sqlite3_step(Row()) == SQLITE_ROW)
        return;
    const StatementHandle finished = std::move(handle);
    Check(sqlite3_reset(finished.get()), finished);
}

std::int64_t CSQLite3Recordset::GetInt(int column)
{
    return sqlite3_column_int64(Row(), column);
}

std::string_view CSQLite3Recordset::GetString(int column)
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(Row(), column));
    return bytes ? std::string_view(bytes, sqlite3_column_bytes(handle.get(), column)) : std::string_view();
}

sqlite3_stmt* CSQLite3Recordset::Row() const
{
    if (IsEnd())
        throw CSQlite3Error(SQLITE_MISUSE, "the recordset stands on no row");
    return handle.get();
}

int CSQLite3Recordset::IndexOf(const std::string& column) const
{
    for (int index = 0; index < sqlite3_column_count(Row()); ++index) {
        if (sqlite3_stricmp(sqlite3_column_name(Row(), index), column.c_str()) == 0)
            return index;
    }
    throw CSQlite3Error(SQLITE_ERROR, "no such column: " + column);
}

void CSQLite3Conn::Open(const std::string& path, bool create, const std::string& key)
{
    if (!key.empty())
        throw CSQlite3Error(SQLITE_MISUSE, "encryption is not offered");

    // A symbolic link in the file's place is refused, and so is one in its journal's.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, Release> opened(raw);
    Check(result, raw);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    handle = std::move(opened);
}

void CSQLite3Conn::Close()
{
    handle.reset();
    view.reset();
}

bool CSQLite3Conn::Execute(const std::string& statements)
{
    Check(sqlite3_exec(Connection(), statements.c_str(), nullptr, nullptr, nullptr), Connection());
    return true;
}

bool CSQLite3Conn::Execute(const std::string& query, CSQLite3Recordset& rows)
{
    rows.handle = Compile(query);
    rows.Next();
    return true;
}

CSQLite3Statement CSQLite3Conn::Prepare(const std::string& statement)
{
    CSQLite3Statement prepared;
    prepared.handle = Compile(statement);
    return prepared;
}

void CSQLite3Conn::Begin()
{
    Execute("BEGIN IMMEDIATE");
}

void CSQLite3Conn::Commit()
{
    Execute("COMMIT");
}

void CSQLite3Conn::Rollback()
{
    if (IsOpen() && !sqlite3_get_autocommit(Connection()))
        Execute("ROLLBACK");
}

sqlite3* CSQLite3Conn::Connection() const
{
    if (!IsOpen())
        throw CSQlite3Error(SQLITE_MISUSE, "the database is not open");
    return handle.get();
}

StatementHandle CSQLite3Conn::Compile(const std::string& statement)
{
    sqlite3_stmt* compiled = nullptr;
    Check(sqlite3_prepare_v2(Connection(), statement.c_str(), -1, &compiled, nullptr), Connection());
    return StatementHandle(compiled);
}

// A read-only view of a file through a first page that its reader gives: a VFS of the connection's own serves that
// page and passes every other read to the file as it stands.

/// The VFS of one connection, and the first page that it serves.
struct FirstPageView {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::string page;
    std::string name;

    ~FirstPageView() { sqlite3_vfs_unregister(&vfs); }
};

namespace {

/// A file of the view, with the real one right behind it.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const std::string* page; ///< The first page that is served; none for any file but the database.
};

sqlite3_file* Real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    auto* out = static_cast<char*>(buffer);
    if (const std::string* page = reinterpret_cast<File*>(file)->page;
        page && offset < static_cast<sqlite3_int64>(page->size())) {
        const int served = static_cast<int>(std::min<sqlite3_int64>(amount, page->size() - offset));
        std::memcpy(out, page->data() + offset, static_cast<std::size_t>(served));
        if (served == amount)
            return SQLITE_OK;
        out += served;
        amount -= served;
        offset += served;
    }
    return Real(file)->pMethods->xRead(Real(file), out, amount, offset);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size)
{
    const int result = Real(file)->pMethods->xFileSize(Real(file), size);
    if (const std::string* page = reinterpret_cast<File*>(file)->page; result == SQLITE_OK && page)
        *size = std::max<sqlite3_int64>(*size, static_cast<sqlite3_int64>(page->size()));
    return result;
}

// Nothing is written; every other call goes to the real file as it is. The first version of these calls maps no
// memory, which would pass `Read` by, and shares none, which a file read as it stands needs not.
const sqlite3_io_methods methods = [] {
    sqlite3_io_methods made{};
    made.iVersion = 1;
    made.xClose = [](sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); };
    made.xRead = Read;
    made.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; };
    made.xTruncate = [](sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; };
    made.xSync = [](sqlite3_file*, int) { return SQLITE_OK; };
    made.xFileSize = FileSize;
    made.xLock = [](sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); };
    made.xUnlock = [](sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); };
    made.xCheckReservedLock = [](sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    };
    made.xFileControl = [](sqlite3_file* file, int op, void* argument) {
        return Real(file)->pMethods->xFileControl(Real(file), op, argument);
    };
    made.xSectorSize = [](sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); };
    made.xDeviceCharacteristics = [](sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    };
    return made;
}();

int OpenFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* base, int flags, int* outFlags)
{
    const auto& view = *static_cast<const FirstPageView*>(vfs->pAppData);
    File& file = *reinterpret_cast<File*>(base);
    file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.page = (flags & SQLITE_OPEN_MAIN_DB) != 0 ? &view.page : nullptr;
    const int result = view.real->xOpen(view.real, name, file.real, flags, outFlags);
    file.base.pMethods = file.real->pMethods ? &methods : nullptr;
    return result;
}

} // namespace

void CSQLite3Conn::OpenThrough(const std::string& path, std::string firstPage)
{
    Close();
    auto opened = std::make_shared<FirstPageView>();
    FirstPageView& made = *opened;
    made.real = sqlite3_vfs_find(nullptr);
    made.page = std::move(firstPage);
    made.name = "tabulix-first-page-" + std::to_string(reinterpret_cast<std::uintptr_t>(opened.get()));
    made.vfs = *made.real;
    made.vfs.zName = made.name.c_str();
    made.vfs.pAppData = opened.get();
    made.vfs.szOsFile = static_cast<int>(sizeof(File)) + made.real->szOsFile;
    made.vfs.xOpen = OpenFile;
    // Neither a journal nor a log beside the file is read: the file is read as it stands.
    made.vfs.xAccess = [](sqlite3_vfs*, const char*, int, int* out) {
        *out = 0;
        return SQLITE_OK;
    };
    if (sqlite3_vfs_register(&made.vfs, 0) != SQLITE_OK)
        throw CSQlite3Error(SQLITE_NOMEM, "the view of the file cannot be made");
    view = std::move(opened);
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, made.name.c_str());
    std::unique_ptr<sqlite3, Release> connection(raw);
    Check(result, raw);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    handle = std::move(connection);
}

std::string CSQLite3Conn::FirstPageOf(const std::string& statements)
{
    CSQLite3Conn made;
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    made.handle.reset(raw);
    Check(result, raw);
    made.Execute(statements);
    std::int64_t pageSize = 0;
    {
        CSQLite3Recordset rows;
        made.Execute("PRAGMA page_size", rows);
        pageSize = rows.GetInt(0);
    }
    sqlite3_int64 size = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> image(sqlite3_serialize(raw, "main", &size, 0), sqlite3_free);
    if (!image || size < 100)
        throw CSQlite3Error(SQLITE_NOMEM, "the first page cannot be made");
    std::string page(reinterpret_cast<const char*>(image.get()),
                     static_cast<std::size_t>(std::min<sqlite3_int64>(pageSize, size)));
    // The page count then holds for no version of the file, and SQLite reads the file to its end.
    page[kValidFor] = static_cast<char>(~page[kChangeCounter]);
    return page;
}

} // namespace Tabulix
