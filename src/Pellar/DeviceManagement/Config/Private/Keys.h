#pragma once

// A configuration's keys stand in one list, a function that calls `key(name, field [, format] [, rules])` for each.
// The three visitors below run through that list to prepare a read, to read and to write.

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/Private/Conversions.h>
#include <Pellar/DeviceManagement/Config/Private/Values.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace pel {

/// What is out of the ordinary about a key. Combine with `|`.
enum KeyRules : unsigned {
    Ordinary = 0,
    Optional = 1 << 0,     ///< An empty text leaves the caller's value.
    DeclaredZero = 1 << 1, ///< Reads as "0" when the reply lacks it.
    InOptValue = 1 << 2,   ///< Written in optValue, with cfgValue empty.
    OnlyRead = 1 << 3,
    OnlyWritten = 1 << 4,
};

constexpr KeyRules operator|(KeyRules a, KeyRules b)
{
    return static_cast<KeyRules>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A format converts between a key's text and its field, with `Read` and `Write`.

/// The format of a key that names none.
struct ByType {
    static void Read(const std::string& text, std::string& field) { field = text; }
    static void Read(const std::string& text, int& field) { field = StringToInt(text); }
    static void Read(const std::string& text, unsigned int& field) { field = StringToUInt(text); }
    static void Read(const std::string& text, unsigned char& field) { field = StringToUInt(text) & 0xFF; }
    static void Read(const std::string& text, bool& field) { field = StringToBool(text); }

    static std::string Write(const std::string& field) { return field; }
    static std::string Write(int field) { return IntToString(field); }
    static std::string Write(unsigned int field) { return UIntToString(field); }
};

/// An int whose 32 bits go out as an unsigned number.
struct WrittenUnsigned : ByType {
    static std::string Write(int field) { return UIntToString(static_cast<unsigned int>(field)); }
};

/// An unsigned int whose 32 bits go out as a signed number.
struct WrittenSigned : ByType {
    static std::string Write(unsigned int field) { return IntToString(static_cast<int>(field)); }
};

/// A code that travels as a word: the word's place in the table. Words are compared exactly.
template <std::size_t Count>
struct Words {
    const char* words[Count];
    int otherWordsReadAs;
    int otherCodesWriteAs;

    template <class Field>
    void Read(const std::string& text, Field& field) const
    {
        const auto place = static_cast<std::size_t>(std::find(words, words + Count, text) - words);
        field = place < Count ? static_cast<int>(place) : otherWordsReadAs;
    }

    std::string Write(int code) const
    {
        return words[static_cast<std::size_t>(code) < Count ? code : otherCodesWriteAs];
    }
};

/// An array of ints as one text with commas. Entries that the text does not reach keep their values.
struct NumberList {
    template <std::size_t Count>
    static void Read(const std::string& text, int (&field)[Count])
    {
        std::vector<int> numbers;
        SplitIntList(numbers, text);
        std::copy_n(numbers.begin(), std::min(numbers.size(), Count), field);
    }

    template <std::size_t Count>
    static std::string Write(const int (&field)[Count])
    {
        std::string text;
        for (const int number : field)
            text += (text.empty() ? "" : ",") + IntToString(number);
        return text;
    }
};

/// Gives `Visitor` the short forms of a line in a key list.
template <class Visitor>
struct KeyVisitor {
    template <class Field>
    void operator()(const std::string& name, Field& field, KeyRules rules = Ordinary) const
    {
        (*this)(name, field, ByType{}, rules);
    }

    template <class Field, class Format>
    void operator()(const std::string& name, Field& field, const Format& format, KeyRules rules = Ordinary) const
    {
        static_cast<const Visitor*>(this)->Visit(name, field, format, rules);
    }
};

/// Resets each key, so that none keeps the text of an earlier reply, which may have come from another device.
class KeyDeclarer : public KeyVisitor<KeyDeclarer> {
public:
    explicit KeyDeclarer(GetValues& values) : values(values) {}

    template <class Field, class Format>
    void Visit(const std::string& name, const Field&, const Format&, KeyRules rules) const
    {
        values[name] = rules & DeclaredZero ? "0" : "";
    }

private:
    GetValues& values;
};

class KeyReader : public KeyVisitor<KeyReader> {
public:
    explicit KeyReader(GetValues& values) : values(values) {}

    template <class Field, class Format>
    void Visit(const std::string& name, Field& field, const Format& format, KeyRules rules) const
    {
        if (rules & OnlyWritten)
            return;
        const std::string& text = values[name];
        if (!text.empty() || !(rules & Optional))
            format.Read(text, field);
    }

private:
    GetValues& values;
};

class KeyWriter : public KeyVisitor<KeyWriter> {
public:
    explicit KeyWriter(SetValues& values) : values(values) {}

    template <class Field, class Format>
    void Visit(const std::string& name, const Field& field, const Format& format, KeyRules rules) const
    {
        if (rules & OnlyRead)
            return;
        auto& [cfgValue, optValue] = values[name];
        (rules & InOptValue ? optValue : cfgValue) = format.Write(field);
    }

private:
    SetValues& values;
};

/// Appends the records 1 to `total`, each filled by `(config.*read)(record, n)`. A total that no device can mean fails
/// the read.
template <class Record, class Config>
void AppendRecords(std::vector<Record>& list, int total, Config& config, void (Config::*read)(Record&, int))
{
    if (total > kMaxElements)
        throw UnreadableReply{};
    for (int n = 1; n <= total; ++n)
        (config.*read)(list.emplace_back(), n);
}

} // namespace pel
