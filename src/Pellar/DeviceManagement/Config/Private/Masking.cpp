#include <Pellar/DeviceManagement/Config/Private/Masking.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>
#include <Pellar/DeviceManagement/Config/Private/Reply.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace pel {
namespace {

using std::string_view;

/// Views into the reply, in its order.
using Spans = std::vector<string_view>;

constexpr string_view kMask = "******";

/// The words of the password keys in lower case: the door's three keys, then the card's word, whose key is the word,
/// "_" and a record number.
constexpr string_view kKeyWords[] = {"pwforce", "pwsuper", "pwunlock", "passwd"};
constexpr const string_view* kCardWord = std::end(kKeyWords) - 1;

/// Every key word begins with this letter, and a character reference with "&".
constexpr string_view kStarts = "pP&";

const char* End(string_view span)
{
    return span.data() + span.size();
}

bool InOrder(string_view a, string_view b)
{
    return a.data() < b.data();
}

char Folded(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

/// The length of the character that `text` begins with, where a character reference, also one that breaks off before
/// its ";", counts as one: it may decode to any character, and TinyXML's decoding depends on the encoding.
std::size_t CharacterAt(string_view text)
{
    if (text.substr(0, 2) != "&#")
        return 1;
    std::size_t end = 2;
    while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
        ++end;
    return end < text.size() && text[end] == ';' ? end + 1 : end;
}

/// The length of the spelling of `word` with which `text` begins, in any case, or 0.
std::size_t SpellingAt(string_view text, string_view word)
{
    std::size_t at = 0;
    for (const char letter : word) {
        if (at == text.size())
            return 0;
        const std::size_t length = CharacterAt(text.substr(at));
        if (length == 1 && Folded(text[at]) != letter)
            return 0;
        at += length;
    }
    return at;
}

/// Each spelling of a password key word in the text, in any case and with any character spelled by a reference, in
/// their order. Nothing but a reference spans a "<", a quote or a blank, so a spelling lies inside one value or text.
Spans Spellings(string_view text)
{
    Spans spellings;
    for (std::size_t at = text.find_first_of(kStarts); at != string_view::npos;
         at = text.find_first_of(kStarts, at + 1)) {
        for (const string_view word : kKeyWords) {
            if (const std::size_t length = SpellingAt(text.substr(at), word)) {
                spellings.push_back(text.substr(at, length));
                break;
            }
        }
    }
    return spellings;
}

/// Whether a key as TinyXML read it is a password's. A device may pad a key with blanks or write it in another case.
bool IsPasswordKey(string_view parsed)
{
    std::string folded(DropTrailingBlanks(SkipBlanks(parsed)));
    std::transform(folded.begin(), folded.end(), folded.begin(), Folded);
    const string_view key = folded;
    if (std::find(std::begin(kKeyWords), kCardWord, key) != kCardWord)
        return true;
    const std::size_t number = kCardWord->size() + 1;
    return key.size() > number && key.substr(0, number - 1) == *kCardWord && key[number - 1] == '_' &&
           key.find_first_not_of("0123456789", number) == string_view::npos;
}

/// The values of the password items of a reply that TinyXML reads whole, and in which each spelling of a key word lies
/// in the key of such an item: every value of the item but its key, all that the item holds, and the text right behind
/// its tag where that holds a ">", which is what a mark inserted into the tag leaves of the rest of it. Nothing for any
/// other reply.
std::optional<Spans> ExactSecrets(string_view reply, const Spans& spellings)
{
    TiXmlDocument document;
    const auto layout = LayOut(reply, document);
    if (!layout)
        return std::nullopt;

    Spans keys, secrets;
    for (const XmlLayout::Element& element : layout->elements) {
        const auto& attributes = element.attributes;
        const auto key = std::find_if(attributes.begin(), attributes.end(), [](const XmlLayout::Attribute& attribute) {
            return attribute.parsed->NameTStr() == kKeyAttribute;
        });
        if (key == attributes.end() || !IsPasswordKey(key->parsed->ValueStr()))
            continue;
        keys.push_back(key->value);
        for (auto value = attributes.begin(); value != attributes.end(); ++value) {
            if (value != key)
                secrets.push_back(value->value);
        }
        if (!element.content.empty())
            secrets.push_back(element.content);
        if (element.textBehindTag.find('>') != string_view::npos)
            secrets.push_back(element.textBehindTag);
    }
    auto key = keys.begin();
    for (const string_view spelling : spellings) {
        while (key != keys.end() && End(*key) < End(spelling))
            ++key;
        if (key == keys.end() || spelling.data() < key->data())
            return std::nullopt;
    }
    std::sort(secrets.begin(), secrets.end(), InOrder);
    return secrets;
}

using Words = std::set<std::string, std::less<>>;

/// The names of the elements below `node` and of their attributes, and their keys.
void NamesIn(const TiXmlNode& node, Words& names)
{
    for (const TiXmlElement* element = node.FirstChildElement(); element; element = element->NextSiblingElement()) {
        names.insert(element->ValueStr());
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
            names.insert(attribute->NameTStr());
        names.insert(OrEmpty(element->Attribute(kKeyAttribute)));
        NamesIn(*element, names);
    }
}

Words NamesIn(const std::string& document)
{
    TiXmlDocument read;
    read.Parse(document.c_str());
    Words names;
    NamesIn(read, names);
    return names;
}

/// The library's own words, which only grow: a reader takes the set that stands, and reads it with no lock held; a
/// writer replaces it under the lock. The first are the names of the envelope and of an item as the library writes
/// them, and the key of a nested document.
struct OwnWords {
    std::mutex mutex;
    std::shared_ptr<const Words> words;

    static OwnWords& Instance()
    {
        static OwnWords own{
            {}, std::make_shared<Words>(NamesIn(SetDocument(DevInfoSetHead(0, 0), {{kNestedDocumentKey, {}}})))};
        return own;
    }
};

/// The marks that stand between names and values.
constexpr string_view kMarks = "<>/=?!\"' \t\n\r";

/// What a reply in doubt masks: all but the library's own words and the marks that touch them. Between two of them, or
/// one and an end of the text, all from the first byte that is no mark to the last is one mask, so that of a value at
/// most the marks at its ends show. A word is a whole run of bytes that TinyXML takes into a name.
Spans InDoubt(string_view text)
{
    const auto words = std::atomic_load(&OwnWords::Instance().words);
    Spans secrets;
    std::size_t gap = 0;
    const auto maskUpTo = [&](std::size_t end) {
        const string_view between = text.substr(gap, end - gap);
        const std::size_t first = between.find_first_not_of(kMarks);
        if (first != string_view::npos)
            secrets.push_back(between.substr(first, between.find_last_not_of(kMarks) + 1 - first));
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && InXmlName(text[end]))
            ++end;
        if (end > at && words->count(text.substr(at, end - at))) {
            maskUpTo(at);
            gap = end;
        }
        at = std::max(end, at + 1);
    }
    maskUpTo(text.size());
    return secrets;
}

/// The reply with each secret, and each run of secrets that overlap or touch, replaced by one mask.
std::string Masked(string_view reply, const Spans& secrets)
{
    std::string masked;
    std::size_t done = 0;
    bool masking = false;
    for (const string_view secret : secrets) {
        const auto begin = static_cast<std::size_t>(secret.data() - reply.data());
        if (!masking || begin > done)
            masked.append(reply.substr(done, begin - done)).append(kMask);
        masking = true;
        done = std::max(done, begin + secret.size());
    }
    masked.append(reply.substr(done));
    return masked;
}

} // namespace

std::string MaskPasswords(std::string_view reply)
{
    const Spans spellings = Spellings(reply);
    if (spellings.empty())
        return Masked(reply, InDoubt(reply.substr(std::min(ReadingStop(reply), reply.size()))));
    if (const auto secrets = ExactSecrets(reply, spellings))
        return Masked(reply, *secrets);
    return Masked(reply, InDoubt(reply));
}

void AddOwnWords(const std::string& document, const GetValues& keys)
{
    Words added = NamesIn(document);
    for (const auto& key : keys)
        added.insert(key.first);
    OwnWords& own = OwnWords::Instance();
    const std::lock_guard lock(own.mutex);
    auto grown = std::make_shared<Words>(*own.words);
    grown->merge(added);
    std::atomic_store(&own.words, std::shared_ptr<const Words>(std::move(grown)));
}

} // namespace pel
