#include <Pellar/DeviceManagement/Config/Private/Masking.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>

#include <algorithm>
#include <cctype>
#include <optional>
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
/// in the key of such an item: every value of the item but its key, and the text right behind its tag where that holds
/// a ">", which is what a mark inserted into the tag leaves of the rest of it. Nothing for any other reply.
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
            return attribute.parsed->NameTStr() == "cfgKey";
        });
        if (key == attributes.end() || !IsPasswordKey(key->parsed->ValueStr()))
            continue;
        keys.push_back(key->value);
        for (auto value = attributes.begin(); value != attributes.end(); ++value) {
            if (value != key)
                secrets.push_back(value->value);
        }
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

bool InName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || byte >= 0x80 || string_view("_-.:").find(c) != string_view::npos;
}

bool IsBlank(char c)
{
    return string_view(" \t\n\r").find(c) != string_view::npos;
}

/// A piece of a reply, from a "<" up to the next, as a plain tag: "<", "</" or "<?" and a name, attributes apart by
/// blanks, each a name, "=" and a value in quotes, then ">", "/>" or "?>", and a text. Where it does not read so, no
/// reading of it can be sure which of its bytes are names.
struct PlainTag {
    Spans values;
    string_view text;
};

std::optional<PlainTag> ReadPlainTag(string_view piece)
{
    PlainTag tag;
    std::size_t at = 1;
    const auto skip = [&piece, &at](bool (*in)(char)) {
        const std::size_t from = at;
        while (at < piece.size() && in(piece[at]))
            ++at;
        return at > from;
    };
    const auto takes = [&piece, &at](string_view mark) {
        const bool there = piece.substr(at, mark.size()) == mark;
        at += there ? mark.size() : 0;
        return there;
    };
    if (!takes("/"))
        takes("?");
    if (!skip(InName))
        return std::nullopt;
    for (;;) {
        const bool apart = skip(IsBlank);
        if (takes(">") || takes("/>") || takes("?>")) {
            tag.text = piece.substr(at);
            return tag;
        }
        if (!apart || !skip(InName))
            return std::nullopt;
        skip(IsBlank);
        if (!takes("="))
            return std::nullopt;
        skip(IsBlank);
        const std::size_t close = at < piece.size() && (piece[at] == '"' || piece[at] == '\'')
                                      ? piece.find(piece[at], at + 1)
                                      : string_view::npos;
        if (close == string_view::npos)
            return std::nullopt;
        tag.values.push_back(piece.substr(at + 1, close - at - 1));
        at = close + 1;
    }
}

/// What the skeleton of a reply masks: every text, every value of a plain tag that spells a password key word, and
/// all but the "<" of any other piece. A piece that reads plainly behind one that does not may be a value that held a
/// ">" and lost its opening quote to a "<", so it is no plain tag. No reading of where an item ends is needed.
Spans SkeletonSecrets(string_view reply, const Spans& spellings)
{
    Spans secrets;
    const auto text = [&secrets](string_view part) {
        if (!part.empty())
            secrets.push_back(part);
    };
    auto spelling = spellings.begin();
    std::size_t at = reply.find('<');
    text(reply.substr(0, at));
    bool plainBefore = SkipBlanks(reply.substr(0, at)).empty();
    while (at != string_view::npos) {
        const std::size_t next = reply.find('<', at + 1);
        const string_view piece = reply.substr(at, next - at);
        while (spelling != spellings.end() && spelling->data() < piece.data())
            ++spelling;
        const bool named = spelling != spellings.end() && spelling->data() < End(piece);
        const auto tag = ReadPlainTag(piece);
        if (tag && plainBefore) {
            if (named)
                secrets.insert(secrets.end(), tag->values.begin(), tag->values.end());
            text(tag->text);
        } else {
            text(piece.substr(1));
        }
        plainBefore = tag.has_value();
        at = next;
    }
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
        return std::string(reply);
    if (const auto secrets = ExactSecrets(reply, spellings))
        return Masked(reply, *secrets);
    return Masked(reply, SkeletonSecrets(reply, spellings));
}

} // namespace pel
