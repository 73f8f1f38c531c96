#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>

#include <algorithm>
#include <memory>

namespace pel {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxAttributes = 256;

/// A lead byte carries TinyXML up to three bytes on, unseen. Behind that it must still find a NUL.
constexpr std::size_t kPadding = 4;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr const char* kNul = "The text holds a NUL.";

/// TinyXML's own lexical steps, which it keeps protected.
struct Lexer : TiXmlBase {
    using TiXmlBase::GetEntity;
    using TiXmlBase::IsAlpha;
    using TiXmlBase::IsAlphaNum;
    using TiXmlBase::IsWhiteSpace;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

/// TinyXML's choice of the kind of node that begins at a "<", which it keeps protected.
struct NodeKinds : TiXmlDocument {
    std::unique_ptr<TiXmlNode> NodeAt(const char* at, TiXmlEncoding encoding)
    {
        return std::unique_ptr<TiXmlNode>(Identify(at, encoding));
    }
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

    /// Where the walk stopped short of the end: in markup that the end or a fault cut off, or at a text at the top.
    const char* Stop() const { return open ? open : More() ? at : nullptr; }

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
        const char* start = at;
        MarkupAt();
        // All markup that TinyXML reads whole ends in a ">".
        open = at && at > start && at[-1] == '>' ? nullptr : start;
    }

    void MarkupAt()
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
    const char* open = nullptr; ///< The markup that the walk is in.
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

/// The node after `node` in document order, or null.
const TiXmlNode* Following(const TiXmlNode& node)
{
    if (const TiXmlNode* child = node.FirstChild())
        return child;
    for (const TiXmlNode* at = &node; at; at = at->Parent()) {
        if (const TiXmlNode* sibling = at->NextSibling())
            return sibling;
    }
    return nullptr;
}

/// The element after `node` in document order, or null.
const TiXmlElement* FollowingElement(const TiXmlNode& node)
{
    const TiXmlNode* next = Following(node);
    while (next && !next->ToElement())
        next = Following(*next);
    return next ? next->ToElement() : nullptr;
}

/// The node in which TinyXML decoded a character reference into a NUL, or null. TinyXML keeps the NUL in the value, and
/// whoever takes the value as a C string reads it cut short there.
const TiXmlNode* WithNulReference(const TiXmlDocument& document)
{
    const auto holdsNul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
    for (const TiXmlNode* node = document.FirstChild(); node; node = Following(*node)) {
        bool nul = holdsNul(node->ValueStr());
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute && !nul;
                 attribute = attribute->Next())
                nul = holdsNul(attribute->ValueStr());
        }
        if (nul)
            return node;
    }
    return nullptr;
}

/// Reads a padded text that TinyXML read whole into a document once more, as TinyXML read it, to find where its parts
/// stand.
///
/// TinyXML's own code picks the kind of each node and reads every node but the elements, and every attribute; only the
/// steps between are this walk's, after TinyXML's element parser. Each element and attribute found must be the next
/// one in the document, by name and value, and all of them must be found. The document was guarded, so the walk
/// recurses no deeper than TinyXML did.
class LayoutFinder {
public:
    LayoutFinder(std::string_view padded, const TiXmlDocument& document, XmlLayout& layout)
        : at(padded.data()), encoding(EncodingAtStart(padded)), expected(document.FirstChildElement()), layout(layout)
    {}

    /// False if the walk and the document disagree.
    bool Run()
    {
        for (Skip(); More(); Skip())
            Node(true);
        return !disagrees && !expected;
    }

private:
    static constexpr std::size_t kNoTag = static_cast<std::size_t>(-1);

    /// TinyXML gives null at the end of the text, and where it fails.
    bool More() const { return at && *at; }
    void Skip() { at = Lexer::SkipWhiteSpace(at, encoding); }

    void Stop()
    {
        disagrees = true;
        at = nullptr;
    }

    std::string_view From(const char* start) const { return {start, at ? static_cast<std::size_t>(at - start) : 0}; }

    void Node(bool atTop)
    {
        behindTag = kNoTag;
        const std::unique_ptr<TiXmlNode> node = kinds.NodeAt(at, encoding);
        if (!node)
            return Stop();
        if (node->ToElement())
            return Element();
        at = node->Parse(at, nullptr, encoding);
        const TiXmlDeclaration* declaration = node->ToDeclaration();
        if (atTop && declaration && encoding == TIXML_ENCODING_UNKNOWN)
            encoding = EncodingDeclaredBy(*declaration);
    }

    void Text(const char* start)
    {
        TiXmlText text("");
        at = text.Parse(start, nullptr, encoding);
        if (behindTag != kNoTag)
            layout.elements[behindTag].textBehindTag = From(start);
        behindTag = kNoTag;
    }

    void Element()
    {
        Skip();
        at = Lexer::SkipWhiteSpace(at + 1, encoding);
        std::string name;
        at = Lexer::ReadName(at, &name, encoding);
        if (!More() || !expected || expected->ValueStr() != name)
            return Stop();
        const TiXmlElement& element = *expected;
        expected = FollowingElement(element);
        const std::size_t index = layout.elements.size();
        layout.elements.push_back({&element, {}, {}, {}});

        const TiXmlAttribute* attribute = element.FirstAttribute();
        for (Skip(); More(); Skip()) {
            if (*at == '/' || *at == '>') {
                if (attribute)
                    return Stop();
                behindTag = index;
                if (*at == '/')
                    return void(at = at[1] == '>' ? at + 2 : nullptr);
                const char* content = ++at;
                Content();
                layout.elements[index].content = From(content);
                return EndTag(name);
            }
            const char* start = at;
            TiXmlAttribute read;
            at = read.Parse(at, nullptr, encoding);
            if (!More() || !attribute || read.NameTStr() != attribute->NameTStr() ||
                read.ValueStr() != attribute->ValueStr())
                return Stop();
            layout.elements[index].attributes.push_back({attribute, ValueBetween(start, at)});
            attribute = attribute->Next();
        }
        Stop();
    }

    void Content()
    {
        const char* withBlanks = at;
        for (Skip(); More(); withBlanks = at, Skip()) {
            if (*at != '<')
                Text(TiXmlBase::IsWhiteSpaceCondensed() ? at : withBlanks);
            else if (Lexer::StringEqual(at, "</", false, encoding))
                return;
            else
                Node(false);
        }
    }

    void EndTag(const std::string& name)
    {
        behindTag = kNoTag;
        const std::string tag = "</" + name;
        if (!More() || !Lexer::StringEqual(at, tag.c_str(), false, encoding))
            return Stop();
        at = Lexer::SkipWhiteSpace(at + tag.size(), encoding);
        at = More() && *at == '>' ? at + 1 : nullptr;
    }

    /// The value of the attribute that TinyXML read from `start` to `end`.
    std::string_view ValueBetween(const char* start, const char* end) const
    {
        std::string name;
        const char* value = Lexer::SkipWhiteSpace(Lexer::ReadName(start, &name, encoding), encoding);
        value = Lexer::SkipWhiteSpace(value + 1, encoding);
        const bool quoted = *value == '"' || *value == '\'';
        const char* from = value + (quoted ? 1 : 0);
        return {from, static_cast<std::size_t>(end - (quoted ? 1 : 0) - from)};
    }

    const char* at;
    TiXmlEncoding encoding;
    const TiXmlElement* expected;
    XmlLayout& layout;
    NodeKinds kinds;
    std::size_t behindTag = kNoTag; ///< The element whose start tag the walk has just read.
    bool disagrees = false;
};

/// A fault at the end of `before`, counted in lines and, within its line, in bytes.
XmlFault FaultAt(const char* description, std::string_view before)
{
    const auto row = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') + 1;
    return {description, static_cast<int>(row), static_cast<int>(before.size() - lineStart + 1)};
}

/// The text as TinyXML may be given it: followed by NULs that no lead byte carries it past.
std::string Padded(std::string_view text)
{
    std::string padded;
    padded.reserve(text.size() + kPadding);
    padded.append(text).append(kPadding, '\0');
    return padded;
}

/// Parses a padded text. Unless it fails, `stop` is where TinyXML stopped: null or a NUL at the end of the text.
std::optional<XmlFault> ParsePadded(const std::string& padded, TiXmlDocument& document, const char*& stop)
{
    const std::string_view text(padded.data(), padded.size() - kPadding);
    if (const std::size_t at = text.find('\0'); at != std::string_view::npos)
        return FaultAt(kNul, text.substr(0, at));
    if (const char* refusal = ShapeCheck(padded).Run())
        return XmlFault{refusal};

    stop = document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
        return XmlFault{document.ErrorDesc(), document.ErrorRow(), document.ErrorCol()};
    // Only a character reference can decode to a NUL.
    if (const TiXmlNode* node = text.find("&#") == std::string_view::npos ? nullptr : WithNulReference(document)) {
        XmlFault fault{kNul, node->Row(), node->Column()};
        document.Clear();
        return fault;
    }
    return std::nullopt;
}

std::optional<XmlFault> ParsePaddedWhole(const std::string& padded, TiXmlDocument& document)
{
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

} // namespace

std::size_t ReadingStop(std::string_view text)
{
    const std::string padded = Padded(text);
    ShapeCheck walk(padded);
    walk.Run();
    const char* stop = walk.Stop();
    return stop ? static_cast<std::size_t>(stop - padded.data()) : std::string_view::npos;
}

bool InXmlName(char c)
{
    return Lexer::IsAlphaNum(static_cast<unsigned char>(c), TIXML_ENCODING_UNKNOWN) ||
           std::string_view("_-.:").find(c) != std::string_view::npos;
}

std::optional<XmlFault> ParseGuarded(std::string_view text, TiXmlDocument& document)
{
    const char* stop = nullptr;
    return ParsePadded(Padded(text), document, stop);
}

std::optional<XmlFault> ParseWhole(std::string_view text, TiXmlDocument& document)
{
    return ParsePaddedWhole(Padded(text), document);
}

std::optional<XmlLayout> LayOut(std::string_view text, TiXmlDocument& document)
{
    const std::string padded = Padded(text);
    XmlLayout layout;
    if (ParsePaddedWhole(padded, document) || !LayoutFinder(padded, document, layout).Run())
        return std::nullopt;
    // The padded text begins with the same bytes, and what TinyXML read lies in them.
    bool inside = true;
    const auto inText = [&](std::string_view& part) {
        const auto begin = static_cast<std::size_t>(part.data() - padded.data());
        inside = inside && begin + part.size() <= text.size();
        part = inside ? text.substr(begin, part.size()) : std::string_view();
    };
    for (XmlLayout::Element& element : layout.elements) {
        for (XmlLayout::Attribute& attribute : element.attributes)
            inText(attribute.value);
        for (std::string_view* part : {&element.textBehindTag, &element.content}) {
            if (part->data())
                inText(*part);
        }
    }
    if (!inside)
        return std::nullopt;
    return layout;
}

} // namespace pel
