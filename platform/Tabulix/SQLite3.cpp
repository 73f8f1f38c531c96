#include <Tabulix/SQLite3.h>

#include <sqlite3.h>

namespace Tabulix {
namespace {

constexpr int kBusyTimeoutMs = 2000;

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

} // namespace Tabulix
