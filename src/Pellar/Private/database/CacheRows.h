#pragma once

#include <Pellar/Private/CachedEvent.h>

#include <Tabulix/SQLite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pel {

/// The bytes of a picture, whose length column comes just before them: 0 for `PicData`, 1 for `IDCardPicData`.
struct PictureColumn {
    int which;
};

/// The table's columns in their order, each with its declaration and the field of an event that it holds. The create,
/// the insert and every read are made from this one list.
template <class Event, class Column>
void VisitColumns(Event& event, Column&& column)
{
    column("Guid", "VARCHAR(64) NOT NULL UNIQUE PRIMARY KEY", event.Guid);
    column("iEventType", "INTEGER DEFAULT(-1)", event.iEventType);
    column("iEventState", "INTEGER", event.iEventState);
    column("iTimeOut", "INTEGER", event.iTimeOut);
    column("DevIndexCode", "VARCHAR(256)", event.DevIndexCode);
    column("SubDevIndexCode", "VARCHAR(256)", event.SubDevIndexCode);
    column("tmTime", "VARCHAR(32)", event.tmTime);
    column("Desc", "VARCHAR(256)", event.Desc);
    column("PicDataLen", "INTEGER", event.PicDataLen);
    column("PicData", "TEXT", PictureColumn{0});
    column("IDCardPicDataLen", "INTEGER", event.IDCardPicDataLen);
    column("IDCardPicData", "TEXT", PictureColumn{1});
    column("ExtInfo", "TEXT", event.extra);
}

using Names = std::vector<std::string>;

/// Runs `end` when it goes out of scope, also where what comes before throws.
template <class End>
struct Finally {
    ~Finally() { end(); }
    End end;
};
template <class End>
Finally(End) -> Finally<End>;

/// The names of the columns that this library writes, in order.
Names OurColumns();

/// The size of the pages of a file that this library writes.
inline constexpr std::uint32_t kPageSize = 4096;

/// The statements that make the table and its index, in one transaction, in a file of the format that this library
/// writes, of pages of `pageSize` bytes.
std::string CreateTable(std::uint32_t pageSize = kPageSize);

/// Inserts one event, with its parameters bound from `VisitColumns`. A row that fails on its own, such as one whose
/// `Guid` is stored already, is logged and skipped: then it returns false. Any other failure is thrown.
std::string InsertEvent();
bool InsertEvent(Tabulix::CSQLite3Statement& statement, const CachedEvent& event, bool logRefusal = true);

/// Runs an insert whose parameters are bound: false, and logged where asked, for a row that its table refuses.
bool Inserted(Tabulix::CSQLite3Statement& statement, bool logRefusal);

/// The schema of a file, its texts and root pages, as one text.
std::string SchemaOf(Tabulix::CSQLite3Conn& connection);

/// The two indexes of the table, each of which names every row.
inline constexpr const char* kIndexes[] = {"Guid_index", "sqlite_autoindex_ACCAlarmCache_1"};

/// The rows that the host has had: every rowid from `first` to `last`.
struct Had {
    std::int64_t first, last;
    bool Holds(std::int64_t row) const { return first <= row && row <= last; }
};

/// The query of whole rows, with their rowids, which `ReadEvent` reads.
std::string SelectRows();

/// Fills the event from the current row of `SelectRows`, by the columns' places; whatever a callback left in it is
/// gone. False for a row that is no event of ours: one without a `Guid`, or one shorter than this library writes.
bool ReadEvent(Tabulix::CSQLite3Recordset& rows, CachedEvent& event);

/// Where the rows that a reader reaches go. It knows which `Guid`s it holds, so that a row that two routes reach, or
/// one that the host has had, goes once.
class RowSink {
public:
    /// Takes a row; false where one of its `Guid` is held already.
    virtual bool Take(CachedEvent& event) = 0;
    /// Holds a `Guid` that the host has had or a witness names; false where it is held already.
    virtual bool Note(const std::string& guid) = 0;

protected:
    ~RowSink() = default;
};

/// Rowids as runs of consecutive ones, so that the rowids of a file take memory for its gaps only.
class Rowids {
public:
    void Add(std::int64_t row);
    bool Holds(std::int64_t row) const;
    const std::map<std::int64_t, std::int64_t>& Runs() const { return runs; }

private:
    std::map<std::int64_t, std::int64_t> runs; ///< The first rowid of each run, and its last.
};

/// Reads a file that has shown damage the way the trusted recovery tools do, and writes nothing. It asks for each
/// rowid that any witness names (the table and both indexes, each read from both of its ends for as far as it can be
/// read), and for those between them as far as the file's size could hold rows; rowids of 0 or less are rowids like
/// any other. Every row that a scan in the table's order or a lookup by rowid reaches is a row, once for each `Guid`.
/// The file is read in place through the first page that this library writes, so nothing of its own first page (its
/// header, its schema) is believed, and it is read to its end. A row that cannot be read whole is read a column at a
/// time. No witness is believed complete.
class SalvageReader {
public:
    /// Reads the rows of the file at `path` but those that the host has had. It is made before any lock on the file
    /// is taken.
    SalvageReader(std::string path, std::optional<Had> had);

    /// Hands every row that can be read to `rows`, once and in rowid order, but where damage has moved it. Throws a
    /// lock or another transient failure, after which nothing can be said of the file, and whatever `rows` throws.
    void Run(RowSink& rows);

    /// How many rows were read, whole or in part.
    std::uint64_t Read() const { return read; }

    /// How many rows could not be read, as far as the witnesses prove it ("N", "at least N" or "an unknown number of"),
    /// and how many only in part: "N cached events in it could not be read".
    std::string Unread() const;

private:
    /// Why a rowid is asked for: a witness names it, it lies between such rows, or a scan has reached it already.
    enum class Witness { Named, Between, Scanned };
    /// The rowids from `first` to `last`, asked for alike.
    struct Span {
        std::int64_t first, last;
        Witness witness;
    };

    bool OpenAt(std::uint32_t pageSize);
    std::vector<Span> Candidates();
    void Scan(const std::vector<Span>& spans);
    void Give(bool whole = true);
    void ReadAlone(std::int64_t row, Witness witness);

    const std::string path;
    const std::optional<Had> had;
    /// The page size that the file's header states, read once it is made: closing a descriptor of the file ends every
    /// lock that the process holds on it, so the header is read before a lock is taken.
    const std::uint32_t stated;
    Tabulix::CSQLite3Conn file;
    const std::string selectRows = SelectRows();
    CachedEvent event; // One for all rows, so that its extra text keeps its memory.
    RowSink* sink = nullptr;

    /// The `Guid` that an index gives a rowid that the table does not name.
    std::unordered_map<std::int64_t, std::string> named;
    std::vector<std::int64_t> missing; ///< Named rowids that no route reaches.
    bool disordered = false;           ///< Whether a scan has met a row out of turn.
    bool counted = true;               ///< Whether `unreadable` counts every row that could not be read.
    std::uint64_t read = 0, unreadable = 0;
    std::uint64_t inPart = 0; ///< Rows handed over without the columns that could not be read.
};

} // namespace pel
