#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>

#include <Pellar/Private/FixedText.h>

#include <algorithm>

namespace pel {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxAttributes = 256;

/// A lead byte carries TinyXML up to three bytes on, unseen. Behind that it must still find a NUL.
constexpr std::size_t kPadding = 4;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// TinyXML's own lexical steps, which it keeps protected.
struct Lexer : TiXmlBase {
    using TiXmlBase::GetEntity;
    using TiXmlBase::IsAlpha;
    using TiXmlBase::IsWhiteSpace;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

/// TinyXML reads a text that begins with a byte-order mark as UTF-8 from the start.
TiXmlEncoding EncodingAtStart(std::string_view text)
{
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN;
}

/// How TinyXML reads the rest of a text after its first declaration, unless a byte-order mark decided it.
TiXmlEncoding EncodingDeclaredBy(const TiXmlDeclaration& declaration)
{
    const char* name = declaration.Encoding();
    const bool utf8 = !*name || Lexer::StringEqual(name, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                      Lexer::StringEqual(name, "UTF8", true, TIXML_ENCODING_UNKNOWN);
    return utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
}

/// Behind the first `closing` after the `opening` bytes of `rest`, or null if the text ends first.
const char* Past(std::string_view rest, std::size_t opening, std::string_view closing)
{
    const std::size_t found = rest.find(closing, opening);
    return found == std::string_view::npos ? nullptr : rest.data() + found + closing.size();
}

/// Walks a padded text in linear time, and measures its elements.
///
/// It sees a tag exactly where TinyXML would, quirks included, for as far as TinyXML would go. Where that gives up,
/// this may stop too or go on. A null `at` means that it has stopped. Every search ends at the end of the text: a
/// search for a NUL, such as `strstr` makes, would cost the length of the rest at each tag where a sanitizer checks it.
class ShapeCheck {
public:
    explicit ShapeCheck(std::string_view padded)
        : at(padded.data()), end(padded.data() + padded.size()), encoding(EncodingAtStart(padded))
    {}

    /// Why the text is refused, or null.
    const char* Run()
    {
        while (SkipBlanks()) {
            if (*at == '<')
                Markup();
            else if (depth > 0)
                SkipTextUpTo('<');
            else
                break;
        }
        return refusal;
    }

private:
    bool More() const { return at && *at; }
    std::string_view Rest() const { return {at, static_cast<std::size_t>(end - at)}; }
    bool Sees(std::string_view prefix) const { return Rest().substr(0, prefix.size()) == prefix; }

    bool SkipBlanks()
    {
        // Most of the time there is none, and only a control character, a blank or a high byte can be one.
        if (at && static_cast<signed char>(*at) <= ' ')
            at = Lexer::SkipWhiteSpace(at, encoding);
        return More();
    }

    bool Take(char expected)
    {
        at = More() && *at == expected ? at + 1 : nullptr;
        return at != nullptr;
    }

    void SkipPast(std::string_view opening, std::string_view closing) { at = Past(Rest(), opening.size(), closing); }

    void SkipName()
    {
        const auto inName = [](unsigned char c) { return c > ' ' && c != '=' && c != '/' && c != '>'; };
        while (inName(*at))
            ++at;
    }

    /// A character reference or a multi-byte character can swallow `end`.
    void SkipTextUpTo(char end)
    {
        while (More() && *at != end) {
            if (*at == '&') {
                char decoded[4];
                int length = 0;
                at = Lexer::GetEntity(at, decoded, &length, encoding);
            } else {
                at += encoding == TIXML_ENCODING_UTF8 ? TiXmlBase::utf8ByteTable[static_cast<unsigned char>(*at)] : 1;
            }
        }
    }

    void Markup()
    {
        if (at[1] == '_' || Lexer::IsAlpha(at[1], encoding)) {
            StartTag();
        } else if (Lexer::StringEqual(at, "<?xml", true, encoding)) {
            Declaration();
        } else if (Sees("<!--")) {
            SkipPast("<!--", "-->");
        } else if (Sees("<![CDATA[")) {
            SkipPast("<![CDATA[", "]]>");
        } else {
            if (depth > 0 && Sees("</"))
                --depth;
            SkipPast("<", ">");
        }
    }

    /// Left to TinyXML, which neither recurses nor collects attributes here.
    void Declaration()
    {
        TiXmlDeclaration declaration;
        at = declaration.Parse(at, nullptr, encoding);
        if (depth == 0 && encoding == TIXML_ENCODING_UNKNOWN)
            encoding = EncodingDeclaredBy(declaration);
    }

    void StartTag()
    {
        if (depth == kMaxDepth)
            return Refuse("Elements are nested deeper than 64 levels.");

        ++at;
        SkipBlanks();
        SkipName();
        for (int attributes = 0; SkipBlanks(); ++attributes) {
            if (*at == '>' || *at == '/') {
                depth += *at == '>';
                return SkipPast("", ">");
            }
            if (attributes == kMaxAttributes)
                return Refuse("An element has more than 256 attributes.");
            Attribute();
        }
    }

    void Attribute()
    {
        SkipName();
        if (!SkipBlanks() || !Take('=') || !SkipBlanks())
            return;
        if (*at == '"' || *at == '\'') {
            const char quote = *at++;
            SkipTextUpTo(quote);
            Take(quote);
        } else {
            while (*at && *at != '/' && *at != '>' && !Lexer::IsWhiteSpace(*at))
                ++at;
        }
    }

    void Refuse(const char* why)
    {
        refusal = why;
        at = nullptr;
    }

    const char* at;
    const char* const end;
    TiXmlEncoding encoding;
    int depth = 0;
    const char* refusal = nullptr;
};

/// Whether the last node at the top of `document`, which TinyXML parsed from `padded`, is closed.
///
/// TinyXML gives no error where a text ends inside a comment, a declaration or other markup outside the elements (an
/// element that breaks off is an error), so the nodes before it are read again as TinyXML read them, to find its start.
bool ClosesItsLastNode(std::string_view padded, const TiXmlDocument& document)
{
    const TiXmlNode* last = document.LastChild();
    if (!last || last->ToElement())
        return true;

    const char* const end = padded.data() + padded.size();
    const char* at = padded.data();
    TiXmlEncoding encoding = EncodingAtStart(padded);
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        at = Lexer::SkipWhiteSpace(at, encoding);
        if (!at)
            return false;
        const std::string_view rest(at, static_cast<std::size_t>(end - at));
        if (node->ToElement()) {
            TiXmlElement element("");
            at = element.Parse(at, nullptr, encoding);
        } else if (const TiXmlDeclaration* declared = node->ToDeclaration()) {
            TiXmlDeclaration declaration;
            at = declaration.Parse(at, nullptr, encoding);
            if (encoding == TIXML_ENCODING_UNKNOWN)
                encoding = EncodingDeclaredBy(*declared);
        } else if (node->ToComment()) {
            at = Past(rest, std::string_view("<!--").size(), "-->");
        } else if (node->ToText()) {
            at = Past(rest, std::string_view("<![CDATA[").size(), "]]>");
        } else {
            at = Past(rest, 1, ">");
        }
        if (!at)
            return false;
    }
    return true;
}

/// A fault at the end of `before`, counted in lines and, within its line, in bytes.
XmlFault FaultAt(const char* description, std::string_view before)
{
    const auto row = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') + 1;
    return {description, static_cast<int>(row), static_cast<int>(before.size() - lineStart + 1)};
}

/// The text as TinyXML may be given it: up to its first NUL, and followed by NULs that no lead byte carries it past.
std::string Padded(std::string_view text)
{
    std::string padded;
    padded.reserve(text.size() + kPadding);
    padded.append(UpToNul(text)).append(kPadding, '\0');
    return padded;
}

/// Parses a padded text. Unless it fails, `stop` is where TinyXML stopped: null or a NUL at the end of the text.
std::optional<XmlFault> ParsePadded(const std::string& padded, TiXmlDocument& document, const char*& stop)
{
    if (const char* refusal = ShapeCheck(padded).Run())
        return XmlFault{refusal};

    stop = document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
        return XmlFault{document.ErrorDesc(), document.ErrorRow(), document.ErrorCol()};
    return std::nullopt;
}

} // namespace

std::optional<XmlFault> ParseGuarded(std::string_view text, TiXmlDocument& document)
{
    const char* stop = nullptr;
    return ParsePadded(Padded(text), document, stop);
}

std::optional<XmlFault> ParseWhole(std::string_view text, TiXmlDocument& document)
{
    const std::string padded = Padded(text);
    const char* stop = nullptr;
    if (auto fault = ParsePadded(padded, document, stop))
        return fault;
    if (stop && *stop)
        return FaultAt("The text cannot be read beyond this point.",
                       {padded.data(), static_cast<std::size_t>(stop - padded.data())});
    if (!ClosesItsLastNode(padded, document))
        return XmlFault{"The text ends inside markup."};
    return std::nullopt;
}

} // namespace pel
