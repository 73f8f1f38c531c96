#include <Pellar/Private/database/CacheRows.h>

#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/database/EventCacheDBConn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pel {
namespace {

using Tabulix::CSQLite3Recordset;

// Of so many rowids that an index names and the table does not, the `Guid` is kept.
constexpr std::size_t kNamedAtMost = 1 << 16;

// Between the rows that witnesses name, rowids are tried as far as the file could hold rows; a row of ours takes no
// less than this of a page: its cell pointer, its lengths, its rowid and the header of its thirteen values.
constexpr std::uint64_t kLeastRowBytes = 16;

// Every column that this library writes holds a value, and SQLite gives the columns missing from a shorter record as
// NULL, so a row whose first or last column is NULL is no row of ours. They are read as this text, which no value that
// this library writes can be: SQLite gives "IS NULL" of a column declared NOT NULL as false without a look at the row.
constexpr std::string_view kNull("\0", 1);

/// The names of our columns, in order; made afresh, since a static would be gone before the last save at exit.
std::vector<std::string> OurColumns()
{
    std::vector<std::string> names;
    CachedEvent event;
    VisitColumns(event, [&](const char* name, const char*, auto&&) { names.emplace_back(name); });
    return names;
}

/// The column at this place of a row of `SelectRows`.
std::string Selected(std::size_t column)
{
    const std::vector<std::string> ours = OurColumns();
    const std::string name = '"' + ours.at(column) + '"';
    return column == 0 || column + 1 == ours.size() ? "ifnull(" + name + ", x'00')" : name;
}

/// Runs `action`; a failure of the file's own is returned, and a transient one thrown on.
template <class Action>
std::optional<Tabulix::CSQlite3Error> Damage(const Action& action)
{
    auto error = CEventCacheDBConn::Attempt(action);
    if (error && error->IsTransient())
        throw *error;
    return error;
}

/// Where `ReadColumns` finds a column of a row: in a row of `SelectRows`, or in a query of its own, so that a column
/// that cannot be read costs only itself. No rows where it cannot be read.
struct Cell {
    CSQLite3Recordset* rows;
    int at;
};

/// Fills the event from the cells that `find` gives, column after column of `VisitColumns`; a column that cannot be
/// read leaves its field empty. The length columns shorten the stored bytes of their pictures, but are not believed
/// beyond them. False for a row that is no event of ours: one without a `Guid`, or one that `kNull` shows cut short.
template <class Find>
bool ReadColumns(CachedEvent& event, const Find& find)
{
    static_cast<VXR::struVxrEventInfo&>(event) = {};
    event.extra.clear();
    bool hasGuid = false;
    std::int64_t lengths[2] = {};
    std::string_view pictures[2];
    int column = 0, length = 0;
    VisitColumns(event, [&](const char*, const char*, auto&& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        const Cell cell = find(column++);
        const bool open = cell.rows != nullptr;
        if constexpr (std::is_same_v<Field, std::uint32_t>) {
            lengths[length++] = open ? cell.rows->GetInt(cell.at) : 0;
        } else if constexpr (std::is_same_v<Field, PictureColumn>) {
            const auto believed = static_cast<std::uint64_t>(lengths[field.which]);
            const std::string_view stored = open && believed != 0 ? cell.rows->GetString(cell.at) : std::string_view();
            pictures[field.which] =
                stored.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(believed, stored.size())));
        } else if (!open) {
        } else if constexpr (std::is_array_v<Field>) {
            hasGuid = hasGuid || (column == 1 && cell.rows->GetString(cell.at) != kNull);
            cell.rows->GetString(cell.at).copy(field, sizeof field);
        } else if constexpr (std::is_same_v<Field, HeldText>) {
            field = cell.rows->GetString(cell.at);
            hasGuid = hasGuid && std::string_view(field) != kNull;
        } else {
            field = static_cast<Field>(cell.rows->GetInt(cell.at));
        }
    });
    event.SetPictures(pictures[0], pictures[1]);
    return hasGuid;
}

} // namespace

std::string CreateTable(std::uint32_t pageSize)
{
    std::string columns;
    CachedEvent event;
    VisitColumns(event, [&](const char* name, const char* declaration, auto&&) {
        columns += (columns.empty() ? "" : ",") + std::string(name) + ' ' + declaration;
    });
    // A new file is made so, and a file whose header says otherwise is copied before anything is written into it. A
    // stop or another program's lock between the table and its index would leave a file without an index.
    // The look for the table is part of its creation, so that a table that another process made meanwhile is kept.
    return "PRAGMA page_size = " + std::to_string(pageSize) +
           "; PRAGMA auto_vacuum = NONE; PRAGMA encoding = 'UTF-8'; BEGIN IMMEDIATE;"
           "CREATE TABLE IF NOT EXISTS ACCAlarmCache(" +
           columns +
           ");"
           R"(CREATE INDEX IF NOT EXISTS "Guid_index" ON "ACCAlarmCache" ("Guid" COLLATE BINARY ASC);COMMIT)";
}

std::string InsertEvent()
{
    std::string names, values;
    for (const std::string& name : OurColumns()) {
        names += (names.empty() ? "'" : ",'") + name + '\'';
        values += values.empty() ? "?" : ",?";
    }
    return "INSERT INTO ACCAlarmCache (" + names + ") VALUES (" + values + ')';
}

bool InsertEvent(Tabulix::CSQLite3Statement& statement, const CachedEvent& event, bool logRefusal)
{
    int parameter = 0;
    VisitColumns(event, [&](const char*, const char*, const auto& field) {
        using Field = std::remove_cv_t<std::remove_reference_t<decltype(field)>>;
        if constexpr (std::is_array_v<Field>)
            statement.Bind(++parameter, TextIn(field));
        else if constexpr (std::is_same_v<Field, PictureColumn>)
            statement.Bind(++parameter, field.which == 0 ? event.Picture() : event.IdCardPicture());
        else if constexpr (std::is_same_v<Field, HeldText>)
            statement.Bind(++parameter, std::string_view(field));
        else
            statement.Bind(++parameter, std::int64_t{field});
    });
    return Inserted(statement, logRefusal);
}

bool Inserted(Tabulix::CSQLite3Statement& statement, bool logRefusal)
{
    const auto error = CEventCacheDBConn::Attempt([&] { statement.Execute(); });
    if (error && !error->IsConstraint())
        throw *error;
    if (error && logRefusal)
        CEventCacheDBConn::LogError(*error);
    return !error;
}

std::optional<std::int64_t> FirstNumber(Tabulix::CSQLite3Conn& connection, const std::string& query)
{
    CSQLite3Recordset rows;
    connection.Execute(query, rows);
    return rows.IsEnd() ? std::nullopt : std::optional(rows.GetInt(0));
}

std::string SelectRows()
{
    std::string select = "SELECT rowid";
    for (std::size_t column = 0; column < OurColumns().size(); ++column)
        select += ", " + Selected(column);
    return select + " FROM ACCAlarmCache";
}

bool ReadEvent(CSQLite3Recordset& rows, CachedEvent& event)
{
    return ReadColumns(event, [&](int column) { return Cell{&rows, 1 + column}; });
}

namespace {

/// Rowids as runs of consecutive ones, so that the rowids of a file take memory for its gaps only.
class Rowids {
public:
    void Add(std::int64_t first, std::int64_t last);
    void Add(std::int64_t row) { Add(row, row); }
    bool Holds(std::int64_t row) const;
    const std::map<std::int64_t, std::int64_t>& Runs() const { return runs; }

private:
    std::map<std::int64_t, std::int64_t> runs; ///< The first rowid of each run, and its last.
};

/// The reading of one damaged file; see `Salvage`.
class SalvageReader {
public:
    SalvageReader(const std::string& path, std::optional<Had> had, const RowSink& sink, Tally& tally)
        : path(path), had(had), sink(sink), tally(tally)
    {}

    void Run();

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

    const std::string& path;
    const std::optional<Had> had;
    const RowSink& sink;
    Tally& tally;
    Tabulix::CSQLite3Conn file; ///< Closed with the reader, before `Salvage` returns or throws.
    const std::string selectRows = SelectRows();
    CachedEvent event; // One for all rows, so that its extra text keeps its memory.

    /// The `Guid` that an index gives a rowid that the table, read first, does not name.
    std::unordered_map<std::int64_t, std::string> named;
    std::vector<std::int64_t> missing; ///< Named rowids that no route reaches.
    bool disordered = false;           ///< Whether a scan has met a row out of turn.
};

} // namespace

void Salvage(const std::string& path, std::optional<Had> had, const RowSink& rows, Tally& tally)
{
    SalvageReader(path, had, rows, tally).Run();
}

void SalvageReader::Run()
{
    // The page size that the file's own header states, as SQLite takes it, is at most a second witness: where it is
    // another, the file is read at that size too, and is then read at the size at which a scan of its table reaches
    // more rows, ours where both reach as many. Neither a damaged byte of our header nor a whole file that another
    // program wrote at another page size then costs a row.
    std::optional<std::int64_t> stated;
    Damage([&] {
        file.OpenThrough(path, {});
        stated = FirstNumber(file, "PRAGMA page_size");
    });
    const auto reached = [&] {
        std::uint64_t rows = 0;
        Damage([&] {
            CSQLite3Recordset found;
            for (file.Execute("SELECT rowid FROM ACCAlarmCache NOT INDEXED", found); !found.IsEnd(); found.Next())
                ++rows;
        });
        return rows;
    };
    bool opened = OpenAt(kPageSize);
    if (stated && *stated != kPageSize) {
        const std::uint64_t ours = opened ? reached() : 0;
        opened = (OpenAt(static_cast<std::uint32_t>(*stated)) && reached() > ours) || OpenAt(kPageSize);
    }
    if (!opened)
        return;
    Scan(Candidates());
    for (const std::int64_t row : missing) {
        // Of a row that no index names beside the table's, no `Guid` is kept where too many are named so.
        if (const auto guid = named.find(row); guid != named.end())
            tally.unreadable += sink.note(guid->second);
        else if (named.size() < kNamedAtMost)
            ++tally.unreadable;
        else
            tally.counted = false;
    }
}

bool SalvageReader::OpenAt(std::uint32_t pageSize)
{
    // The file is read through the first page that this library writes, whatever its own holds: its header and its
    // schema are ours, and SQLite then reads its other pages to its end.
    return !Damage([&] {
        file.OpenThrough(path, Tabulix::CSQLite3Conn::FirstPageOf(CreateTable(pageSize)));
        // A file shorter than the pages that the schema names is read as far as it goes.
        file.Execute("PRAGMA writable_schema = ON");
    });
}

void SalvageReader::Scan(const std::vector<Span>& spans)
{
    const std::int64_t first = spans.empty() ? 0 : spans.front().first;
    std::size_t span = 0;
    std::int64_t at = first;
    const auto more = [&] { return span < spans.size(); };
    const auto advance = [&] {
        if (at == spans[span].last && ++span < spans.size())
            at = spans[span].first;
        else if (more())
            ++at;
    };
    const auto next = [&] {
        ReadAlone(at, spans[span].witness);
        advance();
    };
    // The host has had the rows that the replay met in turn from the table's start up to its last, and a scan from
    // there meets them again: their `Guid`s are the host's, and a row that the scan meets after them is judged by its
    // own. Where the scan cannot show them so, every row of their rowids is taken for the host's.
    std::optional<std::int64_t> hostsRow;
    bool inHostsRun = had.has_value();
    for (bool fromStart = true; more(); fromStart = false) {
        // A scan reads on for as long as it gives the rows asked for; a row that it passes over is asked for alone, and
        // so is the one at which it fails. A row that it meets out of turn is a row too.
        const auto failed = Damage([&] {
            CSQLite3Recordset rows;
            file.Execute(selectRows + (fromStart ? "" : " WHERE rowid >= " + std::to_string(at)) + " ORDER BY rowid",
                         rows);
            for (; !rows.IsEnd() && more(); rows.Next()) {
                const std::int64_t row = rows.GetInt(0);
                if (inHostsRun && had->Holds(row) && (!hostsRow || row == *hostsRow + 1)) {
                    ReadEvent(rows, event);
                    sink.note(std::string(TextIn(event.Guid)));
                    hostsRow = row;
                    inHostsRun = row != had->last;
                    continue;
                }
                inHostsRun = false;
                while (more() && at < row)
                    next();
                const bool inTurn = more() && at == row;
                disordered = disordered || !inTurn;
                // A row without a `Guid` is counted where it stands in turn.
                if (inTurn || !had || hostsRow == had->last || !had->Holds(row)) {
                    if (ReadEvent(rows, event))
                        Give();
                    else
                        tally.unreadable += inTurn;
                }
                if (inTurn)
                    advance();
            }
            while (more())
                next();
        });
        inHostsRun = false;
        if (failed && more())
            next();
    }
    // Where rows are out of turn, a lookup by rowid may reach another row than the scan did.
    for (span = 0, at = first; disordered && more(); advance())
        ReadAlone(at, Witness::Scanned);
}

void Rowids::Add(std::int64_t first, std::int64_t last)
{
    // Runs that the new one overlaps or touches join it; differences are unsigned, so that no rowid overflows.
    const auto touch = [](std::int64_t end, std::int64_t start) {
        return end >= start || static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(end) == 1;
    };
    auto next = runs.upper_bound(first);
    const auto run = next != runs.begin() && touch(std::prev(next)->second, first)
                         ? std::prev(next)
                         : runs.emplace_hint(next, first, last);
    for (run->second = std::max(run->second, last); next != runs.end() && touch(run->second, next->first);
         next = runs.erase(next))
        run->second = std::max(run->second, next->second);
}

bool Rowids::Holds(std::int64_t row) const
{
    const auto next = runs.upper_bound(row);
    return next != runs.begin() && std::prev(next)->second >= row;
}

std::vector<SalvageReader::Span> SalvageReader::Candidates()
{
    Rowids all;
    // A witness is read from its other end only where it fails part-way: read to its end, it has named all it can.
    const auto whole = [&](const std::string& query, bool ofIndex) {
        for (const char* order : {"", " DESC"}) {
            const auto failed = Damage([&] {
                CSQLite3Recordset found;
                for (file.Execute(query + order, found); !found.IsEnd(); found.Next()) {
                    const std::int64_t row = found.GetInt(0);
                    if (ofIndex && !all.Holds(row) && named.size() < kNamedAtMost)
                        named.emplace(row, found.GetString(1));
                    all.Add(row);
                }
            });
            if (!failed)
                return true;
        }
        return false;
    };
    // Where every witness fails part-way, rows may lie beyond all that they name.
    tally.counted = whole("SELECT rowid FROM ACCAlarmCache NOT INDEXED ORDER BY rowid", false);
    for (const char* index : kIndexes) {
        const std::string by = std::string(" FROM ACCAlarmCache INDEXED BY \"") + index + '"';
        tally.counted = whole("SELECT rowid, Guid" + by + " ORDER BY Guid", true) || tally.counted;
    }

    // The named runs but what the host has had, which no one asks for, and the gaps between the named rowids and the
    // host's: the narrowest first, as far as the file could hold rows. Widths are unsigned: rowids may lie anywhere in
    // their range in a file that someone else wrote.
    const auto width = [](const Span& span) {
        return static_cast<std::uint64_t>(span.last) - static_cast<std::uint64_t>(span.first) + 1;
    };
    std::vector<Span> spans, gaps;
    std::uint64_t held = 0;
    for (const auto& [first, last] : all.Runs()) {
        held += width({first, last, Witness::Named});
        if (!had || last < had->first || first > had->last)
            spans.push_back({first, last, Witness::Named});
        if (had && first < had->first && last >= had->first)
            spans.push_back({first, had->first - 1, Witness::Named});
        if (had && last > had->last && first <= had->last)
            spans.push_back({had->last + 1, last, Witness::Named});
    }
    if (had)
        all.Add(had->first, had->last);
    for (auto run = all.Runs().begin(), next = run; run != all.Runs().end() && ++next != all.Runs().end(); run = next)
        gaps.push_back({run->second + 1, next->first - 1, Witness::Between});
    std::stable_sort(gaps.begin(), gaps.end(), [&](const Span& a, const Span& b) { return width(a) < width(b); });
    std::error_code error;
    const std::uint64_t room = std::filesystem::file_size(path, error) / kLeastRowBytes;
    std::uint64_t budget = error || room <= held ? 0 : room - held;
    for (const Span& gap : gaps) {
        // Rows may lie in a gap that is not tried.
        if (width(gap) > budget) {
            tally.counted = false;
            break;
        }
        budget -= width(gap);
        spans.push_back(gap);
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    return spans;
}

void SalvageReader::Give(bool whole)
{
    // A row that two routes reach is handed over once.
    if (sink.take(event)) {
        ++tally.read;
        tally.inPart += !whole;
    }
}

void SalvageReader::ReadAlone(std::int64_t row, Witness witness)
{
    const std::string where = " WHERE rowid = " + std::to_string(row);
    std::optional<bool> ours; // Whether the row found is an event of ours; none where none is found.
    const auto failed = Damage([&] {
        CSQLite3Recordset rows;
        file.Execute(selectRows + where, rows);
        if (!rows.IsEnd())
            ours = ReadEvent(rows, event);
    });
    if (ours.value_or(false))
        return Give();
    // A row without a `Guid` is counted once, where a witness first has it asked for.
    if (ours) {
        tally.unreadable += witness != Witness::Scanned;
        return;
    }
    // A row that cannot be read whole is read a column at a time; without its `Guid` it cannot be handed over.
    std::vector<CSQLite3Recordset> cells(OurColumns().size()); // The texts of each stay until the event is handed over.
    const auto alone = [&](int column) {
        CSQLite3Recordset& rows = cells[static_cast<std::size_t>(column)];
        const auto failure = Damage([&] {
            file.Execute("SELECT " + Selected(static_cast<std::size_t>(column)) + " FROM ACCAlarmCache" + where, rows);
        });
        return Cell{failure || rows.IsEnd() ? nullptr : &rows, 0};
    };
    if (failed && ReadColumns(event, alone))
        return Give(false);
    // A row that a witness names and no route reaches is lost, unless it was reached under another rowid. So is a
    // rowid between named rows: this library's file has no gaps. A rowid below 1 that no route reaches is none that
    // this library wrote.
    if (row < 1)
        return;
    if (witness == Witness::Named)
        missing.push_back(row);
    else if (witness == Witness::Between)
        ++tally.unreadable;
}

std::string Tally::Unread() const
{
    return (counted          ? std::to_string(unreadable)
            : unreadable > 0 ? "at least " + std::to_string(unreadable)
                             : std::string("an unknown number of")) +
           " cached events in it could not be read" +
           (inPart == 0 ? "" : ", and " + std::to_string(inPart) + " only in part");
}

} // namespace pel
