#pragma once

#include <Pellar/Private/CachedEvent.h>

#include <Tabulix/SQLite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

/// The number in the first column of the query's first row; none where it gives no row.
std::optional<std::int64_t> FirstNumber(Tabulix::CSQLite3Conn& connection, const std::string& query);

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
struct RowSink {
    /// Takes a row; false where one of its `Guid` is held already.
    std::function<bool(CachedEvent& event)> take;
    /// Holds a `Guid` that the host has had or a witness names; false where it is held already.
    std::function<bool(const std::string& guid)> note;
};

/// What the reading of a damaged file has found so far.
struct Tally {
    std::uint64_t read = 0;       ///< Rows read, whole or in part.
    std::uint64_t unreadable = 0; ///< Rows that could not be read, as far as the witnesses prove it.
    std::uint64_t inPart = 0;     ///< Rows read without the columns that could not be read.
    bool counted = false;         ///< Whether the witnesses prove that `unreadable` counts them all.

    /// "N cached events in it could not be read", where N is "at least N" or "an unknown number of" where the
    /// witnesses do not prove it, and how many only in part.
    std::string Unread() const;
};

/// Reads a file that has shown damage in place, as the trusted recovery tools do, and writes nothing; `tally` counts as
/// it goes. Every row that can be read but those that the host has had goes to `rows`, once for each `Guid` and in
/// rowid order, but where damage has moved it. Nothing of the file's own first page is believed, and no witness of its
/// rows is believed complete. Throws a lock or another transient failure, after which nothing can be said of the file,
/// and whatever `rows` throws.
void Salvage(const std::string& path, std::optional<Had> had, const RowSink& rows, Tally& tally);

} // namespace pel
