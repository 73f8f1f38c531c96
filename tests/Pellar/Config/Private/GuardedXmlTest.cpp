#include <Pellar/DeviceManagement/Config/Private/GuardedXml.h>

#include <Support/SiteTest.h>

#include <random>

namespace {

int DepthOf(const TiXmlNode& node)
{
    int deepest = 0;
    for (const TiXmlElement* child = node.FirstChildElement(); child; child = child->NextSiblingElement())
        deepest = std::max(deepest, 1 + DepthOf(*child));
    return deepest;
}

// TinyXML itself is the judge. Each text stands at the limit when it comes to a jumble of everything that can hide or
// fake a tag, so one element counted too many or too few shows.
TEST(GuardedXml, SeesTheSameTagsAsTinyXml)
{
    const Texts heads = {"", "\xEF\xBB\xBF", "<?xml version='1.0'?>", "<?XML encoding='GBK'?>",
                         "<?xml encoding=utf8 ?>"};
    const Texts pieces = {
        "<a>",  "</a>", "<a/>",      "<a>x</a>", "<a b='", "<a b=\"",      "<a b=c",  "'", "\"", "/>",  ">",
        "<!--", "-->",  "<![CDATA[", "]]>",      "<!",     "<?xml ",       "<",       " ", "&",  "&#x", "x41;",
        "&#",   "#65;", "\xC3",      "\xE0",     "\xF0",   "\xEF\xBB\xBF", "version="};
    std::mt19937 random(1);
    int tooDeep = 0, accepted = 0;
    for (int round = 0; round < 8000; ++round) {
        std::string text = heads[random() % heads.size()] + Repeat("<a>", 63 + static_cast<int>(random() % 2));
        for (auto count = random() % 8; count > 0; --count)
            text += pieces[random() % pieces.size()];
        text += "<a/>" + Repeat("</a>", 70) + std::string(4, '\0');

        TiXmlDocument bare, guarded;
        bare.Parse(text.c_str());
        const auto fault = pel::ParseGuarded(text.c_str(), guarded);
        if (DepthOf(bare) > 64) {
            ++tooDeep;
            ASSERT_TRUE(fault && guarded.NoChildren()) << text;
        } else if (!bare.Error()) {
            ++accepted;
            ASSERT_FALSE(fault) << text;
        }
    }
    EXPECT_GT(tooDeep, 1000);
    EXPECT_GT(accepted, 1000);
}

// Whether TinyXML reads a text whole: what follows it must then be read as a node of its own, while a text that breaks
// off takes it in or stops before it.
bool TinyXmlReadsWhole(const std::string& text)
{
    const std::string sentinel = "?sentinel?";
    TiXmlDocument document;
    document.Parse((text + "\n<" + sentinel + ">").c_str());
    const TiXmlNode* last = document.LastChild();
    return !document.Error() && last && last->ToUnknown() && last->ValueStr() == sentinel;
}

TEST(GuardedXml, TakesOnlyTextsThatTinyXmlReadsWhole)
{
    const Texts pieces = {"<a/>",
                          "<a>x</a>",
                          "<!-- c -->",
                          "<!--",
                          "-->",
                          "<?xml version='1.0'?>",
                          "<?xml ",
                          "<?pi?>",
                          "<!DOCTYPE a>",
                          "<!DOCTYPE a [",
                          "]>",
                          "<![CDATA[",
                          "]]>",
                          "<",
                          ">",
                          "'",
                          "\"",
                          "junk",
                          " ",
                          "\n",
                          "\xC3",
                          "\xEF\xBB\xBF"};
    std::mt19937 random(2);
    int whole = 0, broken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (auto count = 1 + random() % 6; count > 0; --count)
            text += pieces[random() % pieces.size()];
        TiXmlDocument bare, checked;
        bare.Parse(text.c_str());
        if (bare.Error())
            continue;
        const bool expected = TinyXmlReadsWhole(text);
        ASSERT_EQ(!pel::ParseWhole(text, checked), expected) << text;
        ++(expected ? whole : broken);
    }
    EXPECT_GT(whole, 1000);
    EXPECT_GT(broken, 1000);
}

std::size_t ElementsIn(const TiXmlNode& node)
{
    std::size_t count = 0;
    for (const TiXmlElement* child = node.FirstChildElement(); child; child = child->NextSiblingElement())
        count += 1 + ElementsIn(*child);
    return count;
}

// Each value as written must read as TinyXML read it, so that the walk stands where TinyXML stood.
TEST(GuardedXml, LaysOutEveryTextThatItReadsWhole)
{
    const Texts heads = {"", "\xEF\xBB\xBF", "<?xml version='1.0'?>", "<?xml encoding='GBK'?>",
                         "<?xml encoding=\"utf8\" ?>"};
    const Texts pieces = {"<a b='x' c=\"y&amp;z\">",
                          "<a b=c/>",
                          "<a  b = \"\xC3\" c='>'>",
                          "<b d='\xE0\"'/>",
                          "</a>",
                          "<a>",
                          "x",
                          "&#65;",
                          "\xC3",
                          " \n",
                          "<!-- <a b='1'/> -->",
                          "<![CDATA[<a b='2'>]]>",
                          "<?pi?>",
                          "<!DOCTYPE a>",
                          "'",
                          "\"",
                          ">",
                          "=",
                          "/>",
                          "<a b='&#x3c;'/>"};
    std::mt19937 random(3);
    int whole = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = heads[random() % heads.size()];
        for (auto count = 1 + random() % 8; count > 0; --count)
            text += pieces[random() % pieces.size()];
        TiXmlDocument read, laidOut;
        if (pel::ParseWhole(text, read))
            continue;
        ++whole;
        const auto layout = pel::LayOut(text, laidOut);
        ASSERT_TRUE(layout) << text;
        ASSERT_EQ(layout->elements.size(), ElementsIn(read)) << text;
        for (const auto& element : layout->elements) {
            for (const auto& [parsed, value] : element.attributes) {
                TiXmlAttribute again;
                const std::string written = "a='" + std::string(value) + "'";
                if (value.find('\'') != std::string_view::npos)
                    continue;
                again.Parse(written.c_str(), nullptr, TIXML_ENCODING_LEGACY);
                EXPECT_EQ(again.ValueStr(), parsed->ValueStr()) << text;
            }
        }
    }
    EXPECT_GT(whole, 1000);
}

} // namespace
