/*
 * Checks how a flat list of named items turns into indented XML: here "List" opens an element,
 * "EndSub" closes it, and plain values make leaves.
 */
#include <Pellar/DeviceManagement/Config/Private/XmlItems.h>

#include <gtest/gtest.h>

namespace {

using namespace pel;

TEST(XmlItems, PrintAnElementToALine)
{
    XmlItems items;
    items.emplace_back("a", "List");
    // The second "k" overwrites "0" with "1" yet keeps its place before "q", and a value that
    // holds a double quote is set in single quotes.
    items.emplace_back("b", "x&y\n<'\xC3>").AddAttr("k", "0").AddAttr("q", "say \"hi\"").AddAttr("k", "1");
    items.emplace_back("c", "");
    items.emplace_back("d", -5);
    items.emplace_back("a", "EndSub");

    std::string out;
    EXPECT_EQ(BuildXmlFromItems(items, out), 0);
    EXPECT_EQ(out, "<a>\n"
                   "    <b k=\"1\" q='say &quot;hi&quot;'>x&amp;y&#x0A;&lt;&apos;\xC3&gt;</b>\n"
                   "    <c />\n"
                   "    <d>-5</d>\n"
                   "</a>\n");
    EXPECT_EQ(BuildXmlFromItems({}, out), 0);
    EXPECT_EQ(out, "");
}

TEST(XmlItems, ThatDoNotNestUnderOneRootGiveNothing)
{
    const XmlItem open("a", "Sub"), close("a", "EndList"), leaf("b", "text");
    // An end must match its start in case too: "A" does not close "a".
    const XmlItems lists[] = {
        {close}, {leaf}, {open}, {open, {"A", "EndSub"}}, {open, close, leaf}, {open, close, open, close}};
    for (const XmlItems& items : lists) {
        std::string out = "earlier";
        EXPECT_EQ(BuildXmlFromItems(items, out), -1);
        EXPECT_EQ(out, "");
    }
}

} // namespace
