#include <Pellar/Private/database/CacheRows.h>

#include <Pellar/Private/database/EventCacheDBConn.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <numeric>
#include <utility>

namespace pel {
namespace {

using Tabulix::CSQLite3Recordset;

constexpr const char* kColumns[] = {
    "Guid", "iEventType", "iEventState", "iTimeOut",         "DevIndexCode",  "SubDevIndexCode", "tmTime",
    "Desc", "PicDataLen", "PicData",     "IDCardPicDataLen", "IDCardPicData", "ExtInfo"};

// Between the rows that witnesses name, rowids are tried as far as the file could hold rows of this size.
constexpr std::uint64_t kLeastRowBytes = 64;

/// The picture of a row: the length column can shorten the stored bytes, but is not believed beyond them.
std::string_view PictureOf(std::int64_t length, std::string_view stored)
{
    const auto believed = static_cast<std::uint64_t>(length);
    return believed < stored.size() ? stored.substr(0, static_cast<std::size_t>(believed)) : stored;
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

std::string WhereRow(const char* comparison, std::int64_t row)
{
    return std::string(" WHERE rowid ") + comparison + ' ' + std::to_string(row);
}

/// Rowids may lie anywhere in their range in a file that someone else wrote: distances are taken without overflow.
std::uint64_t Between(std::int64_t low, std::int64_t high)
{
    return static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) - 1;
}

} // namespace

bool HasOurColumns(Tabulix::CSQLite3Conn& connection)
{
    CSQLite3Recordset rows;
    connection.Execute("PRAGMA table_info(ACCAlarmCache)", rows);
    const auto name = rows.IsEnd() ? 0 : rows.IndexOf("name");
    for (const char* column : kColumns) {
        if (rows.IsEnd() || rows.GetString(name) != column)
            return false;
        rows.Next();
    }
    return rows.IsEnd();
}

EventReader::EventReader(CSQLite3Recordset& rows)
    : rows(rows), row(rows.IndexOf("rowid")), guid(rows.IndexOf("Guid")), eventType(rows.IndexOf("iEventType")),
      eventState(rows.IndexOf("iEventState")), timeOut(rows.IndexOf("iTimeOut")), device(rows.IndexOf("DevIndexCode")),
      subDevice(rows.IndexOf("SubDevIndexCode")), time(rows.IndexOf("tmTime")), description(rows.IndexOf("Desc")),
      pictureLength(rows.IndexOf("PicDataLen")), picture(rows.IndexOf("PicData")),
      idCardPictureLength(rows.IndexOf("IDCardPicDataLen")), idCardPicture(rows.IndexOf("IDCardPicData")),
      extra(rows.IndexOf("ExtInfo"))
{}

void EventReader::ReadEvent(CachedEvent& event) const
{
    static_cast<VXR::struVxrEventInfo&>(event) = {};
    ReadText(guid, event.Guid);
    event.iEventType = static_cast<std::int32_t>(rows.GetInt(eventType));
    event.iEventState = static_cast<std::int32_t>(rows.GetInt(eventState));
    event.iTimeOut = static_cast<std::int32_t>(rows.GetInt(timeOut));
    ReadText(device, event.DevIndexCode);
    ReadText(subDevice, event.SubDevIndexCode);
    ReadText(time, event.tmTime);
    ReadText(description, event.Desc);
    event.SetPictures(Picture(pictureLength, picture), Picture(idCardPictureLength, idCardPicture));
    event.extra = rows.GetString(extra);
}

std::string_view EventReader::Picture(int lengthColumn, int column) const
{
    const std::int64_t length = rows.GetInt(lengthColumn);
    return PictureOf(length, length == 0 ? std::string_view() : rows.GetString(column));
}

SalvageReader::SalvageReader(std::string path, std::optional<std::int64_t> after) : path(std::move(path)), after(after)
{}

void SalvageReader::Run(const Take& take)
{
    const auto unopened = Damage([&] {
        file.Open(path, false, "");
        // A header that claims more pages than the file holds is then read as far as the file goes.
        file.Execute("PRAGMA writable_schema = ON; PRAGMA query_only = ON");
    });
    bool ours = false;
    if (!unopened && !Damage([&] { ours = HasOurColumns(file); }) && ours) {
        const std::vector<Candidate> candidates = Candidates();
        taker = &take;
        std::size_t next = 0;
        const auto more = [&] { return next < candidates.size(); };
        while (more()) {
            // A scan reads on for as long as it gives the rows asked for; a row that it passes over is asked for
            // alone, and so is the one at which it fails.
            const auto failed = Damage([&] {
                CSQLite3Recordset rows;
                file.Execute(kSelectEvents + WhereRow(">=", candidates[next].row) + " ORDER BY rowid", rows);
                for (std::optional<EventReader> reader; !rows.IsEnd() && more(); rows.Next()) {
                    if (!reader)
                        reader.emplace(rows);
                    const std::int64_t row = reader->Row();
                    while (more() && candidates[next].row < row)
                        ReadAlone(candidates[next++]);
                    if (more() && candidates[next].row == row) {
                        reader->ReadEvent(event);
                        ++next;
                        Give();
                    }
                }
                while (more())
                    ReadAlone(candidates[next++]);
            });
            if (failed && more())
                ReadAlone(candidates[next++]);
        }
        taker = nullptr;
    } else {
        counted = false;
    }
    file.Close();
}

std::vector<std::int64_t> SalvageReader::Named()
{
    std::vector<std::int64_t> rows;
    bool whole = false;
    // A witness is read from its other end only where it fails part-way: read to its end, it has named all it can.
    const auto witness = [&](const std::string& query, bool ofTable) {
        for (const char* order : {"", " DESC"}) {
            const auto failed = Damage([&] {
                CSQLite3Recordset found;
                for (file.Execute(query + order, found); !found.IsEnd(); found.Next()) {
                    const std::int64_t row = found.GetInt(0);
                    rows.push_back(row);
                    if (ofTable)
                        lowest = std::min(lowest.value_or(row), row);
                }
            });
            if (!failed) {
                whole = true;
                return;
            }
        }
    };
    witness("SELECT rowid FROM ACCAlarmCache NOT INDEXED ORDER BY rowid", true);
    for (const char* index : kIndexes)
        witness("SELECT rowid FROM ACCAlarmCache INDEXED BY \"" + std::string(index) + "\" ORDER BY Guid", false);
    // Where every witness fails part-way, rows may lie beyond all that they name.
    counted = whole;

    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (after)
        rows.erase(rows.begin(), std::upper_bound(rows.begin(), rows.end(), *after));
    return rows;
}

std::vector<SalvageReader::Candidate> SalvageReader::Candidates()
{
    const std::vector<std::int64_t> named = Named();
    // The rowids between those named: the narrowest gaps first, as far as the file could hold rows.
    std::vector<std::int64_t> anchors;
    if (after)
        anchors.push_back(*after);
    anchors.insert(anchors.end(), named.begin(), named.end());
    std::error_code error;
    const std::uint64_t room = std::filesystem::file_size(path, error) / kLeastRowBytes;
    std::uint64_t budget = error || room <= named.size() ? 0 : room - named.size();
    std::vector<std::size_t> gaps(anchors.empty() ? 0 : anchors.size() - 1);
    std::iota(gaps.begin(), gaps.end(), 0);
    const auto width = [&](std::size_t gap) { return Between(anchors[gap], anchors[gap + 1]); };
    std::stable_sort(gaps.begin(), gaps.end(), [&](std::size_t a, std::size_t b) { return width(a) < width(b); });
    std::vector<bool> filled(gaps.size(), false);
    for (const std::size_t gap : gaps) {
        if (width(gap) > budget)
            break;
        budget -= width(gap);
        filled[gap] = true;
    }

    std::vector<Candidate> candidates;
    for (std::size_t at = 0; at < anchors.size(); ++at) {
        if (at > 0 || !after)
            candidates.push_back({anchors[at], true});
        if (at < filled.size() && filled[at]) {
            for (std::int64_t row = anchors[at] + 1; row < anchors[at + 1]; ++row)
                candidates.push_back({row, false});
        }
    }
    return candidates;
}

void SalvageReader::Give()
{
    ++read;
    (*taker)(event);
}

void SalvageReader::ReadAlone(const Candidate& candidate)
{
    bool found = false;
    const auto failed = Damage([&] {
        CSQLite3Recordset rows;
        file.Execute(kSelectEvents + WhereRow("=", candidate.row), rows);
        if (!rows.IsEnd()) {
            EventReader(rows).ReadEvent(event);
            found = true;
        }
    });
    if (found) {
        Give();
    } else if (failed && ReadInPart(candidate.row)) {
        ++inPart;
        Give();
    } else if (!candidate.named) {
        // Between the named rows, a rowid that fails may or may not have been a row.
        counted = counted && !failed;
    } else if (failed || !lowest || candidate.row >= *lowest) {
        // A row that an index names and the table lacks is lost, unless the table has deleted it from its front.
        ++unreadable;
    }
}

bool SalvageReader::ReadInPart(std::int64_t row)
{
    const std::string from = " FROM ACCAlarmCache" + WhereRow("=", row);
    // Whether the column could be read.
    const auto read = [&](const char* column, const auto& take) {
        return !Damage([&] {
            CSQLite3Recordset rows;
            file.Execute(std::string("SELECT ") + column + from, rows);
            if (!rows.IsEnd())
                take(rows);
        });
    };
    const auto text = [&](const char* column, auto& field) {
        return read(column, [&](CSQLite3Recordset& rows) { rows.GetString(0).copy(field, sizeof field); });
    };
    const auto number = [&](const char* column, std::int32_t& field) {
        read(column, [&](CSQLite3Recordset& rows) { field = static_cast<std::int32_t>(rows.GetInt(0)); });
    };
    const auto picture = [&](const char* lengthColumn, const char* column) {
        std::int64_t length = 0;
        std::string bytes;
        read(lengthColumn, [&](CSQLite3Recordset& rows) { length = rows.GetInt(0); });
        if (length != 0)
            read(column, [&](CSQLite3Recordset& rows) { bytes = PictureOf(length, rows.GetString(0)); });
        return bytes;
    };

    static_cast<VXR::struVxrEventInfo&>(event) = {};
    if (!text("Guid", event.Guid))
        return false;
    number("iEventType", event.iEventType);
    number("iEventState", event.iEventState);
    number("iTimeOut", event.iTimeOut);
    text("DevIndexCode", event.DevIndexCode);
    text("SubDevIndexCode", event.SubDevIndexCode);
    text("tmTime", event.tmTime);
    text("Desc", event.Desc);
    const std::string pictureBytes = picture("PicDataLen", "PicData");
    const std::string idCardPictureBytes = picture("IDCardPicDataLen", "IDCardPicData");
    event.SetPictures(pictureBytes, idCardPictureBytes);
    event.extra.clear();
    read("ExtInfo", [&](CSQLite3Recordset& rows) { event.extra = rows.GetString(0); });
    return true;
}

std::string SalvageReader::Unread() const
{
    return (counted ? std::to_string(unreadable) : std::string("an unknown number of")) +
           " cached events in it could not be read" +
           (inPart == 0 ? "" : ", and " + std::to_string(inPart) + " only in part");
}

} // namespace pel
