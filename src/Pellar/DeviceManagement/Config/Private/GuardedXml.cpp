#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>

#include <Pellar/Private/FixedText.h>

namespace pel {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxAttributes = 256;

/// A lead byte carries TinyXML up to three bytes on, unseen. Behind that it must still find a NUL.
constexpr std::size_t kPadding = 4;

/// TinyXML's own lexical steps, which it keeps protected.
struct Lexer : TiXmlBase {
    using TiXmlBase::GetEntity;
    using TiXmlBase::IsAlpha;
    using TiXmlBase::IsWhiteSpace;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

/// Walks a padded text in linear time, and measures its elements.
///
/// It sees a tag exactly where TinyXML would, quirks included, for as far as TinyXML would go. Where that gives up,
/// this may stop too or go on. A null `at` means that it has stopped. Every search ends at the end of the text: a
/// search for a NUL, such as `strstr` makes, would cost the length of the rest at each tag where a sanitizer checks it.
class ShapeCheck {
public:
    explicit ShapeCheck(std::string_view padded) : at(padded.data()), end(padded.data() + padded.size())
    {
        if (Sees("\xEF\xBB\xBF"))
            encoding = TIXML_ENCODING_UTF8;
    }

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

    void SkipPast(std::string_view opening, std::string_view closing)
    {
        const std::size_t found = Rest().find(closing, opening.size());
        at = found == std::string_view::npos ? nullptr : at + found + closing.size();
    }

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
        if (depth > 0 || encoding != TIXML_ENCODING_UNKNOWN)
            return;
        const char* name = declaration.Encoding();
        const bool utf8 = !*name || Lexer::StringEqual(name, "UTF-8", true, encoding) ||
                          Lexer::StringEqual(name, "UTF8", true, encoding);
        encoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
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
    TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN;
    int depth = 0;
    const char* refusal = nullptr;
};

} // namespace

std::optional<XmlFault> ParseGuarded(std::string_view text, TiXmlDocument& document)
{
    std::string padded;
    padded.reserve(text.size() + kPadding);
    padded.append(UpToNul(text)).append(kPadding, '\0');

    if (const char* refusal = ShapeCheck(padded).Run())
        return XmlFault{refusal};

    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
        return XmlFault{document.ErrorDesc(), document.ErrorRow(), document.ErrorCol()};
    return std::nullopt;
}

} // namespace pel
