#pragma once

#include <tinyxml.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

struct XmlFault {
    std::string description;
    int row = 0; ///< Counted from 1; 0 when there is no position.
    int column = 0;
};

/// The only way in which a device's text may reach TinyXML, which recurses without limit, takes quadratic time over
/// the attributes of one element, steps over a NUL that follows a UTF-8 lead byte, and cuts a value short where a
/// character reference decodes to a NUL. Refuses a text that is nested deeper than 64 elements, has more than 256
/// attributes on one, or holds a NUL, as a byte or as a reference that decodes to one (`&#0;`, or `&#256;` under a
/// legacy encoding). Every other character that TinyXML takes, a control character too, is read as it was sent.
/// Returns nothing if `document` now holds the text.
std::optional<XmlFault> ParseGuarded(std::string_view text, TiXmlDocument& document);

/// As `ParseGuarded`, and refuses a text that TinyXML does not read whole, though it reports no error: one in which
/// more than blanks follow the nodes that it took, or that ends inside a comment, a declaration or other markup
/// outside the elements. A whole text need not hold an element.
std::optional<XmlFault> ParseWhole(std::string_view text, TiXmlDocument& document);

/// Where the parts of a text that TinyXML read whole stand in it.
struct XmlLayout {
    struct Attribute {
        const TiXmlAttribute* parsed;
        std::string_view value; ///< As written: between its quotes, or the word without them.
    };

    struct Element {
        const TiXmlElement* parsed;
        std::vector<Attribute> attributes; ///< In their order.
        std::string_view textBehindTag;    ///< The text that stands right behind its start tag, if any.
        std::string_view content;          ///< All between its start tag and its end tag; none if it is empty.
    };

    std::vector<Element> elements; ///< In document order.
};

/// As `ParseWhole`, and finds the parts of the text that TinyXML read. Nothing if the text is not whole, or if what
/// is found disagrees with what TinyXML made of it.
std::optional<XmlLayout> LayOut(std::string_view text, TiXmlDocument& document);

/// Where TinyXML's reading of a text stops short of its end, as `ParseGuarded` sees it: at the start of the markup that
/// the end or a fault cuts off, or at a text outside the elements. npos if it reads to the end.
std::size_t ReadingStop(std::string_view text);

/// Whether TinyXML takes the byte into a name, in any encoding: letters, digits, "_", "-", ".", ":" and every byte
/// above 126.
bool InXmlName(char c);

/// TinyXML gives null for an attribute or a text that is not there.
inline const char* OrEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace pel
