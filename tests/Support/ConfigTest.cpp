/*
 * Builds the XML documents that configuration requests should consist of, and checks a
 * configuration class against a description of its fields. A ClassCheck is constructed from the
 * fields of a fresh structure, refined by chained calls, and then run with `Gets`, `Sets` or
 * `IsReadOnly`. The checks write through the field pointers into the caller's structure, run the
 * get or set operation on it, and compare both the fields and the text that the simulated site
 * recorded. `Gets` has to come first on a structure, because it begins with the untouched
 * defaults.
 */
#include <Support/ConfigTest.h>

namespace {

// Stands for whatever the caller had in a field before a get. It must differ from the 12 that
// replies carry and from the values expected for absent keys.
constexpr long kCallersValue = 77;

Simulator::Site& Site()
{
    return Simulator::Site::Instance();
}

std::string Params(int command)
{
    return R"(<params configCmd=")" + std::to_string(command) + R"("/>)";
}

} // namespace

std::string PlainGet(int command)
{
    return Params(command) + "</table>";
}

std::string EmptyDataGet(int command)
{
    return Params(command) + "<data></data></table>";
}

std::string DevInfoGet(int command)
{
    // Extends the opening that a set uses, so the two differ only in the closing tags.
    return DevInfoSet(command) + "</data></table>";
}

std::string DevParamGet(int command, const std::string& key, const std::string& value)
{
    return Params(command) + R"(<data><devparam id="1" cfgKey=")" + key + R"(" cfgValue=")" + value +
           R"(" optValue=""/></data></table>)";
}

std::string KeyMapSet(int command)
{
    // `data` stays open here, because `Sets` appends the items and the closing tags itself.
    return Params(command) + "<data>";
}

std::string DevInfoSet(int command)
{
    return Params(command) + R"(<data><devinfo model="0" deviceID="-3"/>)";
}

std::string SetItem(int id, const std::string& key, const std::string& cfgValue, const std::string& optValue)
{
    return R"(<devparam id = ")" + std::to_string(id) + R"(" cfgKey = ")" + key + R"(" cfgValue = ")" + cfgValue +
           R"(" optValue = ")" + optValue + R"(" option=""/>)";
}

std::string ItemListSet(int command, const std::string& lines)
{
    return "<table>\n    <head version=\"1.0\" charset=\"utf-8\" />\n    <params configCmd=\"" +
           std::to_string(command) + "\" />\n" +
           (lines.empty() ? "    <data />\n" : "    <data>\n" + lines + "    </data>\n") + "</table>\n";
}

ClassCheck::ClassCheck(const void* structure, std::size_t size, const Fields& fields, Operation get, Operation set)
    : get(std::move(get)), set(std::move(set))
{
    // `end` is where the previous field stopped, at first the start of the structure.
    const char* end = static_cast<const char*>(structure);
    const auto expectOnlyPaddingUpTo = [&](const char* next, const std::string& name) {
        // A gap may be 0 up to one byte less than a string's alignment, so 0 to 7 where that is 8.
        // A larger gap means a field missing from the list, and a negative one means a wrong
        // order.
        EXPECT_TRUE(next >= end && next < end + alignof(std::string)) << "out of place: " << name;
    };
    for (const Field& field : fields) {
        expectOnlyPaddingUpTo(field.Begin(), field.name);
        end = field.End();
        // The step of 0 gives an array all zeros: three numbers become "0,0,0".
        const std::string nothing = field.IsText() ? "" : field.Sample(0, 0);
        entries.push_back({field, field.name, nothing, nothing});
    }
    // The same test on the tail catches fields missing at the end.
    expectOnlyPaddingUpTo(static_cast<const char*>(structure) + size, "the end");
    FlagsAre("1");
}

ClassCheck& ClassCheck::Defaults(const std::map<std::string, std::string>& values)
{
    for (const auto& [name, value] : values)
        Find(name).initial = value;
    return *this;
}

ClassCheck& ClassCheck::Index(const std::string& name)
{
    index = name;
    return *this;
}

ClassCheck& ClassCheck::Unread(const std::string& names)
{
    return Mark(names, &Entry::unread);
}

ClassCheck& ClassCheck::Optional(const std::string& names)
{
    return Mark(names, &Entry::optional);
}

ClassCheck& ClassCheck::InOptValue(const std::string& names)
{
    return Mark(names, &Entry::inOptValue);
}

ClassCheck& ClassCheck::WrittenUnsigned(const std::string& names)
{
    return Mark(names, &Entry::writtenUnsigned);
}

ClassCheck& ClassCheck::WhenAbsent(const std::string& names, const std::string& value)
{
    for (const std::string& name : WordsOf(names))
        Find(name).absent = value;
    return *this;
}

ClassCheck& ClassCheck::Key(const std::string& name, const std::string& key)
{
    Find(name).key = key;
    return *this;
}

ClassCheck& ClassCheck::Word(const std::string& names, const std::string& word, const std::string& value)
{
    for (const std::string& name : WordsOf(names)) {
        Find(name).word = word;
        Find(name).wordValue = value;
    }
    return *this;
}

ClassCheck& ClassCheck::FlagsAre(const std::string& word)
{
    for (const Entry& entry : entries) {
        // Replaces the word of each flag, even one that `Word` gave it earlier, so exceptions have
        // to be named after this call.
        if (entry.IsFlag())
            Word(entry.name, word);
    }
    return *this;
}

ClassCheck& ClassCheck::AlwaysWrittenAs(const std::string& name, const std::string& text)
{
    Find(name).fixedText = text;
    return *this;
}

ClassCheck& ClassCheck::Gets(const std::string& document)
{
    // Nothing may write to the structure before this loop, or the defaults are lost.
    for (const Entry& entry : entries)
        EXPECT_EQ(entry.Get(), entry.initial) << "default of " << entry.name;

    // The number matches the -3 in the expected request texts.
    if (!index.empty())
        Find(index).Set("-3");
    get();
    EXPECT_EQ(Site().Calls({"VXR_GetDevConfig"}).back().text, document);

    // One key at a time, so that a swap shows, and so does a value that lingers from the reply before.
    for (const Entry& entry : entries)
        ExpectToFillOnly(&entry);
    ExpectToFillOnly(nullptr);
    // Without this, later gets would still receive the made-up reply, and the round trip in `Sets`
    // would fail.
    Site().ClearFaults();
    return *this;
}

// Sends a reply with the target's key alone, or an empty one for null, and checks all fields. An
// int field that starts at 77 becomes 12 if it is the target. The others fall back to their absent
// value, and optional or unread ones keep the 77.
void ClassCheck::ExpectToFillOnly(const Entry* target)
{
    Simulator::Values reply;
    std::vector<std::string> expected;
    for (const Entry& entry : entries) {
        // A target flag starts as false, since the reply turns it true and a flag that was already
        // true would hide a missed read.
        entry.Set(entry.Sample(&entry == target && entry.IsFlag() ? 0 : kCallersValue));
        expected.push_back(entry.unread || entry.optional ? entry.Get() : entry.absent);
        if (&entry != target)
            continue;
        reply[entry.key] = entry.word.empty() ? entry.Sample(12) : entry.word;
        // An unread target keeps the caller's value although the reply has its key.
        if (!entry.unread)
            expected.back() = entry.word.empty() ? entry.Sample(12) : entry.wordValue;
    }

    Site().Substitute({"VXR_GetDevConfig"}, Simulator::MakeReply(reply));
    ASSERT_TRUE(get());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].Get(), expected[i]) << entries[i].name << " from " << testing::PrintToString(reply);
}

void ClassCheck::Sets(const std::string& head, const std::string& keys)
{
    // A different number for each field, and negative, so that a signed text differs from an unsigned one.
    std::map<std::string, std::pair<std::string, std::string>> items;
    long next = -10;
    for (const Entry& entry : entries) {
        // The index stays at -3, while the other fields get -20, -30 and so on.
        const long number = entry.name == index ? -3 : next -= 10;
        entry.Set(entry.word.empty() ? entry.Sample(number) : entry.wordValue);
        // Adding 2 to the power of 32 gives the unsigned reading of a negative 32-bit number: -20
        // becomes 4294967276.
        std::string text = entry.Sample(entry.writtenUnsigned ? number + (1L << 32) : number);
        // The fixed text comes second, so it wins over a word.
        for (const std::string& special : {entry.word, entry.fixedText})
            text = special.empty() ? text : special;
        (entry.inOptValue ? items[entry.key].second : items[entry.key].first) = text;
    }

    std::string document = head;
    int id = 0;
    for (const std::string& key : WordsOf(keys))
        document += SetItem(++id, key, items.at(key).first, items.at(key).second);
    EXPECT_TRUE(set());
    EXPECT_EQ(Site().Calls({"VXR_SetDevConfig"}).back().text, document + "</data></table>");

    ExpectRoundTrip(WordsOf(keys));
}

void ClassCheck::ExpectRoundTrip(const std::vector<std::string>& keys)
{
    std::map<std::string, std::string> written;
    long next = 10;
    for (const Entry& entry : entries) {
        // Texts also get the characters that XML has to escape and two bytes beyond ASCII, so
        // faulty escaping or conversion shows.
        const std::string sample = entry.Sample(next += 10) + (entry.IsText() ? " <R&D's \"\xC3\xC5\">" : "");
        entry.Set(entry.name == index ? "1" : entry.word.empty() ? sample : entry.wordValue);
        written[entry.name] = entry.fixedText.empty() ? entry.Get() : entry.fixedText;
    }
    ASSERT_TRUE(set());

    // Overwriting the fields ensures that what is compared below came from the get. The index
    // stays, because the request needs it, and unread fields stay, because no get would restore
    // them.
    for (const Entry& entry : entries) {
        if (entry.name != index && !entry.unread)
            entry.Set(entry.Sample(kCallersValue));
    }
    ASSERT_TRUE(get());
    // `Find` goes by field name, so the keys of a round trip must be names of fields as well.
    for (const std::string& key : keys)
        EXPECT_EQ(Find(key).Get(), written[key]) << "read back: " << key;
}

void ClassCheck::IsReadOnly()
{
    // The set has to report failure and yet send a document, which holds no items.
    EXPECT_FALSE(set());
    EXPECT_EQ(Site().Calls({"VXR_SetDevConfig"}).back().text, "</data></table>");
}

ClassCheck::Entry& ClassCheck::Find(const std::string& name)
{
    for (Entry& entry : entries) {
        if (entry.name == name)
            return entry;
    }
    // A misspelled name in a description ends the test here and is not silently ignored.
    throw std::invalid_argument("no field " + name);
}

ClassCheck& ClassCheck::Mark(const std::string& names, bool Entry::*property)
{
    // The pointer to member selects which property to switch on, so one loop serves four of the
    // describing methods.
    for (const std::string& name : WordsOf(names))
        Find(name).*property = true;
    return *this;
}
