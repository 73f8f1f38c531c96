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
        "<!--", "-->",  "<![CDATA[", "]]>",      "<!",     "<?xml ",       "<",       " ", "&",  "&#x", "x1;",
        "&#",   "#1;",  "\xC3",      "\xE0",     "\xF0",   "\xEF\xBB\xBF", "version="};
    std::mt19937 random(1);
    int tooDeep = 0, accepted = 0;
    for (int round = 0; round < 8000; ++round) {
        std::string text = heads[random() % heads.size()] + Repeat("<a>", 63 + static_cast<int>(random() % 2));
        for (auto count = random() % 8; count > 0; --count)
            text += pieces[random() % pieces.size()];
        text += "<a/>" + Repeat("</a>", 70) + std::string(4, '\0');

        TiXmlDocument bare, guarded;
        bare.Parse(text.c_str());
        const auto fault = pel::ParseGuarded(text, guarded);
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

} // namespace
