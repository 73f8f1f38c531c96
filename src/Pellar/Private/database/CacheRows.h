#pragma once

#include <Pellar/Private/CachedEvent.h>

#include <Tabulix/SQLite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pel {

/// The rows with the key by which they are ordered and the delivered ones deleted.
inline constexpr const char* kSelectEvents = "SELECT rowid, * FROM ACCAlarmCache";

/// The two indexes of the table, each of which names every row.
inline constexpr const char* kIndexes[] = {"Guid_index", "sqlite_autoindex_ACCAlarmCache_1"};

/// Whether the table has the columns that this library writes, in order.
bool HasOurColumns(Tabulix::CSQLite3Conn& connection);

/// Reads events from rows. It finds the columns by name, once.
class EventReader {
public:
    explicit EventReader(Tabulix::CSQLite3Recordset& rows);

    /// Fills the event from the current row. Whatever a callback left in it is gone.
    void ReadEvent(CachedEvent& event) const;

    /// The key of the current row.
    std::int64_t Row() const { return rows.GetInt(row); }

private:
    template <std::size_t Width>
    void ReadText(int column, char (&field)[Width]) const
    {
        rows.GetString(column).copy(field, Width);
    }

    std::string_view Picture(int lengthColumn, int column) const;

    Tabulix::CSQLite3Recordset& rows;
    const int row, guid, eventType, eventState, timeOut, device, subDevice, time, description, pictureLength, picture,
        idCardPictureLength, idCardPicture, extra;
};

/// Reads a file that has shown damage the way the trusted recovery tools do, and writes nothing. It asks for each
/// rowid that any witness names (the table and both indexes, each read from both of its ends for as far as it can be
/// read), and for those between them as far as the file's size could hold rows; rowids of 0 or less are rowids like
/// any other. The schema's checks are relaxed, so that a file cut short of the end that its header gives is read as
/// far as it goes, and a row that cannot be read whole is read a column at a time. No witness is believed complete.
class SalvageReader {
public:
    using Take = std::function<void(CachedEvent& event)>;

    /// Reads the rows after `after`, or all.
    SalvageReader(std::string path, std::optional<std::int64_t> after);

    /// Hands every row that can be read to `take`, once and in rowid order. Throws a lock or another transient
    /// failure, after which nothing can be said of the file, and whatever `take` throws.
    void Run(const Take& take);

    /// How many rows were read, whole or in part.
    std::uint64_t Read() const { return read; }

    /// How many rows could not be read, and how many only in part: "N cached events in it could not be read".
    std::string Unread() const;

private:
    struct Candidate {
        std::int64_t row;
        bool named; ///< A witness names it; otherwise it lies between such rows.
    };

    std::vector<Candidate> Candidates();
    std::vector<std::int64_t> Named();
    void Give();
    void ReadAlone(const Candidate& candidate);
    bool ReadInPart(std::int64_t row);

    const std::string path;
    const std::optional<std::int64_t> after;
    Tabulix::CSQLite3Conn file;
    CachedEvent event; // One for all rows, so that its extra text keeps its memory.
    const Take* taker = nullptr;

    std::optional<std::int64_t> lowest; ///< The lowest row that the table itself names: an index may name older ones.
    bool counted = true;                ///< Whether `unreadable` counts every row that could not be read.
    std::uint64_t read = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t inPart = 0; ///< Rows handed over without the columns that could not be read.
};

} // namespace pel
