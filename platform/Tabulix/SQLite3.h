#pragma once

#include <Groundel/Export.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

/// A thin wrapper of SQLite. Every failure is thrown as `CSQlite3Error`. A connection, with its statements and
/// recordsets, is used by one thread at a time.
namespace Tabulix {

class PLATFORM_API CSQlite3Error : public std::runtime_error {
public:
    CSQlite3Error(int code, const std::string& message);

    /// SQLite's primary result code.
    int Code() const { return code; }

    /// The file is corrupt, or no database at all.
    bool IsDamagedFile() const;

    /// The file is no database at all.
    bool IsNotADatabase() const;

    /// The statement broke a constraint of the table, such as a unique key, and changed nothing.
    bool IsConstraint() const;

    /// Another connection kept its lock for longer than this one waits.
    bool IsBusy() const;

    /// The file takes no writes: its header asks for a later version of SQLite, or the system lets nobody write it.
    bool IsReadOnly() const;

    /// A lock, a failing or full disk, a lack of memory, or a file or folder that cannot be opened or changed for now:
    /// nothing that says the file itself is unsound. Any other failure of a statement that the file should take is the
    /// file's own.
    bool IsTransient() const;

private:
    int code;
};

struct PLATFORM_API Release {
    void operator()(sqlite3* connection) const;
    void operator()(sqlite3_stmt* statement) const;
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, Release>;

/// A statement that is compiled once and run many times. Parameters count from 1.
class PLATFORM_API CSQLite3Statement {
public:
    void Bind(int parameter, std::int64_t value);

    /// Binds a text of exactly these bytes. They are not copied and must stay until `Execute` returns.
    void Bind(int parameter, std::string_view text);

    /// Runs the statement. Whether it fails or not, it can be bound and run again.
    void Execute();

private:
    friend class CSQLite3Conn;
    StatementHandle handle;
};

/// The rows of a query, read one at a time. Stands on a row or at the end.
class PLATFORM_API CSQLite3Recordset {
public:
    bool IsEnd() const { return !handle; }
    void Next();

    /// The index of the column with this name, counted from 0.
    int IndexOf(const std::string& column) const;

    std::int64_t GetInt(int column);

    /// All bytes of the column, zero bytes included. They stay valid until `Next`.
    std::string_view GetString(int column);

private:
    friend class CSQLite3Conn;
    sqlite3_stmt* Row() const;

    StatementHandle handle;
};

class PLATFORM_API CSQLite3Conn {
public:
    /// Opens the file at a UTF-8 path; with `create`, makes it if it is missing. A symbolic link at the path is not
    /// followed, and neither is one in the place of the file's journal. Encryption is not offered, so `key` must be
    /// empty.
    void Open(const std::string& path, bool create, const std::string& key);
    /// Opens the file at a UTF-8 path to read only, read as though its first page were `firstPage`: every other page
    /// is read from the file as it stands, and nothing beside it (a journal, a log) is read. Nothing is written.
    void OpenThrough(const std::string& path, std::string firstPage);

    /// The first page of a new database that `statements` make, in which the page count holds for no version of the
    /// file, so that a reader through it reads the file to its end.
    static std::string FirstPageOf(const std::string& statements);

    void Close();
    bool IsOpen() const { return handle != nullptr; }

    /// Runs one or more statements. Returns true.
    bool Execute(const std::string& statements);

    /// Runs a query and leaves `rows` on its first row. Returns true.
    bool Execute(const std::string& query, CSQLite3Recordset& rows);

    CSQLite3Statement Prepare(const std::string& statement);

    /// Starts a transaction and takes the write lock at once.
    void Begin();
    void Commit();

    /// Undoes the open transaction, if there is one.
    void Rollback();

private:
    sqlite3* Connection() const;
    StatementHandle Compile(const std::string& statement);

    /// What a connection of `OpenThrough` reads through; it outlives the connection.
    std::shared_ptr<void> view;
    std::unique_ptr<sqlite3, Release> handle;
};

} // namespace Tabulix
