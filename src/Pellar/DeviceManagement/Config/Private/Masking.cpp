#include <Pellar/DeviceManagement/Config/Private/Masking.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <vector>

namespace pel {
namespace {

using std::string_view;

/// Views into the reply, in its order.
using Spans = std::vector<string_view>;

bool InOrder(string_view a, string_view b)
{
    return a.data() < b.data();
}

constexpr string_view kMask = "******";
constexpr string_view kDoorPasswords[] = {"pwForce", "pwSuper", "pwUnlock"};
constexpr string_view kCardPassword = "Passwd_";
constexpr string_view kNameEnds = " \t\n\v\f\r=<>/\"'";

bool StartsWith(string_view text, string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

string_view From(string_view text, std::size_t position)
{
    return text.substr(std::min(position, text.size()));
}

string_view LastName(string_view text)
{
    text = DropTrailingBlanks(text);
    return text.substr(text.find_last_of(kNameEnds) + 1);
}

bool Contains(string_view text, string_view part)
{
    return text.find(part) != string_view::npos;
}

bool MentionsPassword(string_view text)
{
    const auto mentioned = [text](string_view key) { return Contains(text, key); };
    return mentioned(kCardPassword) || std::any_of(std::begin(kDoorPasswords), std::end(kDoorPasswords), mentioned);
}

/// A byte of a name as a plain tag writes it.
bool InName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || byte >= 0x80 || string_view("_-.:").find(c) != string_view::npos;
}

/// Whether a password key stands in the text as a name of its own.
bool NamesPasswordKey(string_view text)
{
    const auto standsAlone = [text](string_view key) {
        for (std::size_t at = text.find(key); at != string_view::npos; at = text.find(key, at + 1)) {
            std::size_t end = at + key.size();
            if (key == kCardPassword) {
                end = std::min(text.find_first_not_of("0123456789", end), text.size());
                if (end == at + key.size())
                    continue;
            }
            if ((at == 0 || !InName(text[at - 1])) && (end == text.size() || !InName(text[end])))
                return true;
        }
        return false;
    };
    return standsAlone(kCardPassword) || std::any_of(std::begin(kDoorPasswords), std::end(kDoorPasswords), standsAlone);
}

/// Whether a key, as the parser reads it, is a password's.
bool IsPasswordName(string_view key)
{
    if (std::count(std::begin(kDoorPasswords), std::end(kDoorPasswords), key) > 0)
        return true;
    const string_view number = From(key, kCardPassword.size());
    return StartsWith(key, kCardPassword) && !number.empty() &&
           number.find_first_not_of("0123456789") == string_view::npos;
}

/// Whether a key, as it is written, may be a password's.
bool IsPasswordKey(string_view key)
{
    // An entity can spell any key.
    return Contains(key, "&") || IsPasswordName(key);
}

/// Whether a tag can go on like this after a value. If not, the quote before was an unescaped part of the value.
bool ContinuesTag(string_view text)
{
    const string_view next = SkipBlanks(text);
    if (next.empty() || next == "/" || StartsWith(next, "/>") || StartsWith(next, ">"))
        return true;
    const string_view afterName = SkipBlanks(From(next, next.find_first_of(kNameEnds)));
    return afterName.empty() ? next.size() < text.size() : afterName.front() == '=';
}

struct Value {
    string_view text;
    bool whole; ///< Its end was seen.
};

bool IsQuoted(string_view rest)
{
    return StartsWith(rest, "\"") || StartsWith(rest, "'");
}

/// Removes the attribute value at the start of `rest`. Outside a tag a value ends by the next "<", which starts a tag
/// there whatever the quotes say.
Value TakeValue(string_view& rest, bool inTag)
{
    std::size_t end = 0;
    const bool quoted = IsQuoted(rest);
    if (quoted) {
        const char stops[] = {rest.front(), '<'};
        const string_view ends(stops, inTag ? 1 : 2);
        rest.remove_prefix(1);
        end = rest.find_first_of(ends);
        while (end != string_view::npos && rest[end] != '<' && !ContinuesTag(rest.substr(end + 1)))
            end = rest.find_first_of(ends, end + 1);
    } else {
        end = rest.find_first_of(inTag ? " \t\n\v\f\r>" : " \t\n\v\f\r<>");
        if (end != string_view::npos && end > 0 && StartsWith(rest.substr(end - 1), "/>"))
            --end;
    }
    // A quoted value that a "<" cuts short has not been seen to end.
    const Value value{rest.substr(0, end), end != string_view::npos && !(quoted && rest[end] == '<')};
    rest = From(rest, end);
    return value;
}

/// Whether a tag, from its name on, reads plainly up to its `>`: names are words, attributes stand apart, and each
/// value is quoted or a word without quotes. Where it does not, a value may end elsewhere than any reading supposes.
bool IsPlainTag(string_view tag)
{
    const auto skipName = [&tag] {
        const auto length = static_cast<std::size_t>(std::find_if_not(tag.begin(), tag.end(), InName) - tag.begin());
        tag.remove_prefix(length);
        return length > 0;
    };
    if (!skipName())
        return false;
    for (;;) {
        const std::size_t blanks = tag.size() - SkipBlanks(tag).size();
        tag.remove_prefix(blanks);
        if (StartsWith(tag, ">") || StartsWith(tag, "/>"))
            return true;
        if (blanks == 0 || !skipName())
            return false;
        tag = SkipBlanks(tag);
        if (!StartsWith(tag, "="))
            return false;
        tag = SkipBlanks(tag.substr(1));
        std::size_t length = std::min(tag.find_first_of(kNameEnds), tag.size());
        if (IsQuoted(tag)) {
            const std::size_t closing = tag.find(tag.front(), 1);
            length = closing == string_view::npos ? 0 : closing + 1;
        }
        if (length == 0)
            return false;
        tag.remove_prefix(length);
    }
}

/// What has been seen of one tag.
struct Item {
    Spans values;              ///< Under the names that a password's values have, or running on into them.
    Spans others;              ///< Under any other name but the key's.
    const char* tag = nullptr; ///< Its "<", if it is a tag.
    bool leftBehind = false;   ///< It follows a password tag, or what one left behind, that ended at a ">".
    bool keyKnown = false;
    bool password = false;

    void SetKey(const Value& key)
    {
        // Where a quote or an equals sign is lost, the key runs on into the attributes behind it; where a quote has
        // become another byte, that byte sticks to the key, and the key runs on too.
        const string_view word = key.text.substr(0, key.text.find_first_of(kNameEnds));
        const bool runsOn = word.size() < key.text.size();
        keyKnown = key.whole;
        if (!IsPasswordKey(word) && !(runsOn && MentionsPassword(word)))
            return;
        password = true;
        if (runsOn)
            values.push_back(key.text.substr(word.size()));
    }

    /// Another attribute that runs on in the same way can hold the item's values.
    void AddOther(const Value& other)
    {
        const bool runsOn = Contains(other.text, "cfgValue") || Contains(other.text, "optValue");
        (runsOn ? values : others).push_back(other.text);
    }

    /// Adds the values that are to be masked, seen `text` in all, in their order. A password item's are all but its
    /// key's, since a value under a damaged or unknown name may still be the password; where the key is not known,
    /// those under a password's names are, if the item may be a password's.
    void AddSecrets(string_view text, bool closed, Spans& secrets) const
    {
        if (password)
            std::merge(values.begin(), values.end(), others.begin(), others.end(), std::back_inserter(secrets),
                       InOrder);
        else if (!keyKnown && (!closed || MentionsPassword(text)))
            secrets.insert(secrets.end(), values.begin(), values.end());
    }
};

enum class Reading {
    /// Inside a tag a quoted "<" starts no tag. A tag that names a password key and does not read plainly is masked up
    /// to the next "<", and so is what a password tag leaves behind its ">" where that reads as more of the tag.
    AsParser,
    EveryOpens, ///< Every "<" starts a tag. Only values are masked.
};

void FindSecrets(string_view text, Reading reading, Spans& secrets)
{
    string_view rest = text;
    Item item;
    string_view fromItem = rest;
    // The first "<" at or after where the last search for one began. Items end ever further on, so a search is needed
    // only past it, and together the searches read the text once.
    std::size_t nextTag = std::min(text.find('<'), text.size());
    // `sign` is the "<" or ">" that ends the item, or the end of the text.
    const auto finish = [&](const char* sign) {
        const auto offset = static_cast<std::size_t>(sign - text.data());
        const bool atEnd = offset == text.size();
        const bool closed = !atEnd && *sign == '>';
        const string_view seen = fromItem.substr(0, fromItem.size() - rest.size());
        // Where a password tag does not read plainly, its values may end anywhere before the next tag; so may they
        // where what a password tag left behind it looks like more of it and ends as a tag does, at a ">" or where the
        // reply breaks off. What runs on to a "<" instead is text, and stays as it stands.
        const char* doubtful = nullptr;
        if (reading == Reading::AsParser && item.tag && (item.password || NamesPasswordKey(seen)) && !IsPlainTag(seen))
            doubtful = item.tag;
        else if (reading == Reading::AsParser && item.leftBehind && (closed || atEnd) &&
                 seen.find_first_of("\"'=") != string_view::npos)
            doubtful = fromItem.data();
        if (doubtful) {
            if (nextTag < offset)
                nextTag = std::min(text.find('<', offset), text.size());
            const auto from = static_cast<std::size_t>(doubtful - text.data());
            secrets.push_back(text.substr(from, nextTag - from));
        }
        item.AddSecrets(seen, closed, secrets);
        const bool leftBehind = (item.password || item.leftBehind) && closed;
        item = {};
        item.tag = !atEnd && *sign == '<' ? sign : nullptr;
        item.leftBehind = leftBehind;
        fromItem = rest;
    };
    for (std::size_t at = 0; (at = rest.find_first_of("<>=")) != string_view::npos;) {
        const char sign = rest[at];
        const string_view before = rest.substr(0, at);
        rest = SkipBlanks(rest.substr(at + 1));
        if (sign != '=')
            finish(before.data() + at);
        else if (const string_view name = LastName(before); name == "cfgKey")
            item.SetKey(TakeValue(rest, item.tag != nullptr));
        else if (name == "cfgValue" || name == "optValue")
            item.values.push_back(TakeValue(rest, item.tag != nullptr).text);
        else
            item.AddOther(TakeValue(rest, item.tag != nullptr));
    }
    finish(text.data() + text.size());
}

/// The values that may be a password's in a text that need not be well-formed, read twice: once as a parser would,
/// where a quoted "<" starts no tag, and once with every "<" starting one, so that a lost quote cannot hide the items
/// behind it. Where a password item is damaged, more than its values may go.
Spans DoubtfulSecrets(string_view text)
{
    Spans secrets;
    FindSecrets(text, Reading::AsParser, secrets);
    const auto firstReading = static_cast<std::ptrdiff_t>(secrets.size());
    for (string_view rest = text; !rest.empty();) {
        const string_view tag = rest.substr(0, rest.find('<', 1));
        FindSecrets(tag, Reading::EveryOpens, secrets);
        rest.remove_prefix(tag.size());
    }
    std::inplace_merge(secrets.begin(), secrets.begin() + firstReading, secrets.end(), InOrder);
    return secrets;
}

/// Whether a password key, or a character reference that could spell one, stands anywhere in the text.
bool MayNamePassword(string_view text)
{
    return MentionsPassword(text) || Contains(text, "&#");
}

/// In a reply that names no password key, nothing but what its end cut off from a key can be a password: the values
/// of its last tag, if the reply breaks off in it before its key.
Spans SecretsOfBrokenOffTag(string_view reply)
{
    const std::size_t lastTag = reply.rfind('<');
    return DoubtfulSecrets(reply.substr(lastTag == string_view::npos ? 0 : lastTag));
}

/// Whether a text reads like the rest of a tag that a value with an unescaped "/>" or ">" in it broke off: it holds
/// the value's closing quote, or the name of another value, and a ">" after it.
bool ReadsAsRestOfTag(string_view text)
{
    const std::size_t mark = std::min({text.find_first_of("\"'"), text.find("cfgValue"), text.find("optValue")});
    return mark != string_view::npos && text.find('>', mark) != string_view::npos;
}

/// What is read as a reply that does not parse, of a part that the parse may have got wrong: the content of a comment
/// or a CDATA section, whose bounds are sure, and any other part together with the text behind it, which may be the
/// rest of a tag that a ">" in a value ended early.
string_view Doubted(string_view reply, string_view part)
{
    for (const auto& [open, close] : {std::pair<string_view, string_view>{"<!--", "-->"}, {"<![CDATA[", "]]>"}}) {
        if (StartsWith(part, open) && part.size() >= open.size() + close.size())
            return part.substr(open.size(), part.size() - open.size() - close.size());
    }
    const auto begin = static_cast<std::size_t>(part.data() - reply.data());
    return reply.substr(begin, std::min(reply.find('<', begin + part.size()), reply.size()) - begin);
}

/// Exactly the values of the password items of a reply that TinyXML reads whole: every attribute value of an element
/// whose key is a password's, but the key's own. Nothing for another reply.
///
/// A parse can be lucky: a password item that lost a mark, or gained one, may still be well-formed, as text, as a
/// comment or markup of no known kind, or inside another value. So where such a part, or any value but a password
/// item's key, names a password key, it is read as a reply that does not parse would be; and a text right behind a
/// password item's tag that reads like the rest of one is masked whole.
std::optional<Spans> SecretsAsParsed(string_view reply)
{
    if (Contains(reply, string_view("\0", 1)))
        return std::nullopt;
    TiXmlDocument document;
    const auto layout = LayOut(reply, document);
    if (!layout)
        return std::nullopt;

    Spans secrets;
    const auto doubt = [&secrets](string_view part) {
        if (MayNamePassword(part)) {
            const Spans found = DoubtfulSecrets(part);
            secrets.insert(secrets.end(), found.begin(), found.end());
        }
    };
    for (const XmlLayout::Element& element : layout->elements) {
        // A key that the device pads with blanks is still the password's.
        const char* key = element.parsed->Attribute("cfgKey");
        const bool password = key && IsPasswordName(DropTrailingBlanks(SkipBlanks(key)));
        for (const XmlLayout::Attribute& attribute : element.attributes) {
            if (attribute.parsed->NameTStr() != "cfgKey" && password)
                secrets.push_back(attribute.value);
            else if (!password)
                doubt(attribute.value);
        }
        if (password && ReadsAsRestOfTag(element.textBehindTag))
            secrets.push_back(element.textBehindTag);
    }
    for (const string_view part : layout->others)
        doubt(Doubted(reply, part));
    std::sort(secrets.begin(), secrets.end(), InOrder);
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
    if (!MayNamePassword(reply))
        return Masked(reply, SecretsOfBrokenOffTag(reply));
    // An exact masking of what parses, and a doubtful reading only of what does not.
    if (const auto parsed = SecretsAsParsed(reply))
        return Masked(reply, *parsed);
    return Masked(reply, DoubtfulSecrets(reply));
}

} // namespace pel
