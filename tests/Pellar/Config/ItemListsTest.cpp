// The classes that build their whole set document themselves.

#include <Support/ConfigTest.h>
#include <Support/Elements.h>

#include <Groundel/Utilities.h>

#include <cstring>
#include <new>

namespace {

using namespace pel;
using Replacements = std::vector<std::pair<const char*, const char*>>;
using namespace std::string_literals;

// Applies the pairs in order, each to the result of the one before, so a later pair also changes
// what an earlier one put in. The text is handed on as a C string and would end at a NUL.
std::string Replaced(std::string text, const Replacements& replacements)
{
    for (const auto& [from, to] : replacements)
        text = Groundel::StringUtil::StringReplace(text.c_str(), from, to);
    return text;
}

/// Printed lines, from a text that has a "." for each level of indent and a "|" for each end of line.
std::string Lines(const std::string& text)
{
    // Neither sign can stand for itself in the text. NestedSet therefore adds its root tag, which
    // has a dot in the version, outside this call.
    return Replaced(text, {{".", "    "}, {"|", "\n"}});
}

std::string Escaped(const std::string& text)
{
    // The ampersand has to go first. Were it last, a less-than sign would become &lt; and then
    // &amp;lt; instead of staying escaped once.
    return Replaced(text, {{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"'", "&apos;"}, {"\"", "&quot;"}});
}

// The set document whose only item is a printed XML document held as text. Without lines the root
// closes itself and has no end tag.
std::string NestedSet(int command, const std::string& root, const std::string& lines)
{
    const std::string start = '<' + root + R"( version="2.0" xmlns="http://schemas.pellar.example/device/2.0")";
    const std::string inner = lines.empty() ? start + " />\n" : start + ">\n" + Lines(lines) + "</" + root + ">\n";
    // Escaped twice, where the raw replies further down are escaped once: a less-than sign ends as
    // &amp;lt; here. The line ends are replaced last, or the ampersand of their own reference
    // would be escaped as well.
    const std::string text = Replaced(Escaped(Escaped(inner)), {{"\n", "&#x0A;"}});
    return ItemListSet(command, "        <RequestXml>" + text + "</RequestXml>\n");
}

// The helpers give one full rules record for the tests to vary and a short text form in which
// whole lists of links can be compared.
class ItemLists : public ConfigTest {
protected:
    // For classes that are only written: the read reports success, yet the last get request is
    // empty. The record comes by value, so a caller can pass a temporary while Read works on a
    // named object.
    template <class Class, class Params>
    void ExpectAReadToAskForNothing(Params params)
    {
        EXPECT_TRUE(Read<Class>(params, {}));
        EXPECT_EQ(LastGet(), "");
    }

    // Sector 2, a server GUID, rule 0, first reader 1 on host g0, then host g1, whose reader 3
    // leads on to reader 4 on g2, and g9 to be deleted. Tests change single fields of it to see
    // what drops out of the document.
    static AntiSubMarineBack Rules()
    {
        return {true, 2, "server", 0, 1, "g0", {{"g1", "s1", {{true, 3, {{4, "g2"}}}}}}, {"g9"}};
    }

    // One text for each link, as type, master output and slave output with bars between. An empty
    // output leaves its bars, as in "1||3".
    static Texts ShowLinks(const ChanCtrlEventLinkParameters& links)
    {
        Texts texts;
        for (const ChanCtrlEventLink& link : links.eventLinks)
            texts.push_back(Joined(link.eventType, link.masterAlarmOut, link.slaveAlarmOut));
        return texts;
    }
};

// The record has a server GUID but the document does not, because the sector is not 0. The whole
// text is compared, so the order of the elements is checked too.
TEST_F(ItemLists, AntiPassbackRulesWithAChain)
{
    EXPECT_EQ(Written<CAntiSubMarineBackConfig>(Rules()),
              ItemListSet(4211, Lines("..<SectorId>2</SectorId>|"
                                      "..<AntiRule>0</AntiRule>|"
                                      "..<FirstHostGuid>g0</FirstHostGuid>|"
                                      "..<FirstCardReaderId>1</FirstCardReaderId>|"
                                      "..<AntiHostList>|"
                                      "...<AntiHost>|"
                                      "....<HostGuid>g1</HostGuid>|"
                                      "....<HostSerialNum>s1</HostSerialNum>|"
                                      "....<CardReaderLists>|"
                                      ".....<CardReader>|"
                                      "......<Enable>1</Enable>|"
                                      "......<CardReaderId>3</CardReaderId>|"
                                      "......<CardReaderNextList>|"
                                      ".......<CardReader>|"
                                      "........<HostGuid>g2</HostGuid>|"
                                      "........<CardReaderId>4</CardReaderId>|"
                                      ".......</CardReader>|"
                                      "......</CardReaderNextList>|"
                                      ".....</CardReader>|"
                                      "....</CardReaderLists>|"
                                      "...</AntiHost>|"
                                      "..</AntiHostList>|"
                                      "..<AntiDelHostList>|"
                                      "...<DelHostGuid>g9</DelHostGuid>|"
                                      "..</AntiDelHostList>|")));

    // Never the document of the write before.
    EXPECT_EQ(Written<CAntiSubMarineBackConfig>(AntiSubMarineBack{}), "");
    ExpectAReadToAskForNothing<CAntiSubMarineBackConfig>(Rules());
}

TEST_F(ItemLists, AntiPassbackRulesLeaveOutWhatDoesNotApply)
{
    AntiSubMarineBack rules;
    // Enabled, but with the SectorId of a new record: the document goes out without items, and
    // even the deletion of g9 is left out. A wholly new record gives no document at all.
    rules.enable = true;
    rules.AntiDelHostList = {"g9"};
    EXPECT_EQ(Written<CAntiSubMarineBackConfig>(rules), ItemListSet(4211, ""));

    // Sector 0 brings in the server GUID in place of SectorId. Both host lists are now written
    // although they are empty, as elements that close themselves.
    rules.SectorId = 0;
    rules.SeverGuid = "server";
    rules.AntiDelHostList.clear();
    EXPECT_EQ(Written<CAntiSubMarineBackConfig>(rules),
              ItemListSet(4211, Lines("..<SeverGuid>server</SeverGuid>|..<AntiRule>0</AntiRule>|"
                                      "..<AntiHostList />|..<AntiDelHostList />|")));

    // With rule 1 and the reader switched off, the reader is still listed, with Enable 0, but the
    // first host, the first reader and the list of next readers are gone.
    rules = Rules();
    rules.AntiRule = 1;
    rules.AntiHostList[0].CardReaderLists[0].Enable = false;
    EXPECT_THAT(Written<CAntiSubMarineBackConfig>(rules),
                testing::AllOf(HasSubstr("<Enable>0<"), Not(HasSubstr("First")), Not(HasSubstr("NextList"))));
}

TEST_F(ItemLists, AntiPassbackDeletions)
{
    // An empty list of deletions still gives a document, unlike a new rules record, which gives
    // none.
    EXPECT_EQ(Written<CAntiSubMarineBackDel>(AntiSubMarineBackDel{}), ItemListSet(4218, Lines("..<DelHostList />|")));
    EXPECT_EQ(Written<CAntiSubMarineBackDel>(AntiSubMarineBackDel{{"g1"}}),
              ItemListSet(4218, Lines("..<DelHostList>|...<DelHost>g1</DelHost>|..</DelHostList>|")));
    // TinyXML 2.6.2 as released leaves a caller's "&#x41;" unescaped, so that the device would read "A".
    EXPECT_EQ(Written<CAntiSubMarineBackRecordDel>(AntiSubMarineBackRecordDel{{"2", "", "&#x<a/>;", "&#x41;"}}),
              ItemListSet(4219, Lines("..<DelRecordCardList>|"
                                      "...<DelCard>2</DelCard>|"
                                      "...<DelCard />|"
                                      "...<DelCard>&amp;#x&lt;a/&gt;;</DelCard>|"
                                      "...<DelCard>&amp;#x41;</DelCard>|"
                                      "..</DelRecordCardList>|")));
    ExpectAReadToAskForNothing<CAntiSubMarineBackDel>(AntiSubMarineBackDel{});
    ExpectAReadToAskForNothing<CAntiSubMarineBackRecordDel>(AntiSubMarineBackRecordDel{});
}

TEST_F(ItemLists, ACallersTextIsNeverTakenForStructure)
{
    // Puts one text into the string fields of three classes. The sector is 0 so that the server
    // GUID is written as well.
    const auto documents = [this](const std::string& text) {
        const AntiSubMarineBack rules{true, 0, text, 0, 1, text, {{text, text, {{true, 1, {{2, text}}}}}}, {text}};
        CustomerWiegnadRuleParameters rule;
        rule.name = text;
        return Written<CAntiSubMarineBackConfig>(rules) + Written<CCustomWiegandRuleConfig>(rule) +
               Written<CChanCtrlEventLinkConfig>(ChanCtrlEventLinkParameters{{{1, text, text}}});
    };
    // The same documents are made from "@", which stands nowhere else in them, and then get the
    // word in its place. A writer that took the word for the start or end of a nested part would
    // give a different text.
    for (const char* word : {"Sub", "List", "EndSub", "EndList"})
        EXPECT_EQ(documents(word), Replaced(documents("@"), {{"@", word}}));
}

TEST_F(ItemLists, CustomWiegandRule)
{
    CustomerWiegnadRuleParameters rule;
    EXPECT_EQ(Written<CCustomWiegandRuleConfig>(rule),
              NestedSet(4215, "WiegandRuleCfg",
                        ".<name />|"
                        ".<CustomerCardIn>|..<totalLength>0</totalLength>|..<checkMethod>noCheck</checkMethod>|"
                        ".</CustomerCardIn>|"
                        ".<CustomerCardOut>|..<CardContentList />|.</CustomerCardOut>|"));
    // A new rule has -1 in its seven check fields, which goes with the noCheck in the document
    // above.
    EXPECT_EQ(Joined(rule.oddBeginBit, rule.oddLength, rule.evenBeginBit, rule.evenLength, rule.xorBeginBit,
                     rule.xorPerLength, rule.xorTotalLength),
              "-1|-1|-1|-1|-1|-1|-1");

    // Each content is type, begin bit, length and output length. The input half ignores the order
    // of the list and writes cardId, siteCode, oem and manufacturerCode; the output half keeps the
    // order and numbers the actions from 1. Type 7 has no name: the input half leaves it out, and
    // the output half gives it action 2 with length 72 and no type.
    rule = {"a<b", 37, -1, 2, 3,
            4,     5,  6,  7, {{3, 30, 31, 32}, {7, 70, 71, 72}, {0, 1, 2, 3}, {2, 20, 21, 22}, {1, 10, 11, 12}}};
    const auto action = [](int number, const std::string& type, int length) {
        return "...<Action>|....<No>" + std::to_string(number) + "</No>|" +
               (type.empty() ? "" : "....<type>" + type + "</type>|") + "....<length>" + std::to_string(length) +
               "</length>|...</Action>|";
    };
    // Everything but the check block, which sits between the total length and the positions of the
    // contents, is the same for both kinds of check.
    const auto document = [&](const std::string& check) {
        return NestedSet(4215, "WiegandRuleCfg",
                         ".<name>a&lt;b</name>|.<CustomerCardIn>|..<totalLength>37</totalLength>|" + check +
                             "..<cardIdBeginBit>1</cardIdBeginBit>|..<cardIdLength>2</cardIdLength>|"
                             "..<siteCodeBeginBit>10</siteCodeBeginBit>|..<siteCodeLength>11</siteCodeLength>|"
                             "..<oemBeginBit>20</oemBeginBit>|..<oemLength>21</oemLength>|"
                             "..<manufacturerCodeBeginBit>30</manufacturerCodeBeginBit>|"
                             "..<manufacturerCodeLength>31</manufacturerCodeLength>|"
                             ".</CustomerCardIn>|.<CustomerCardOut>|..<CardContentList>|" +
                             action(1, "manufacturerCode", 32) + action(2, "", 72) + action(3, "cardId", 3) +
                             action(4, "oem", 22) + action(5, "siteCode", 12) +
                             "..</CardContentList>|.</CustomerCardOut>|");
    };
    // Both checks are filled in, and parity wins: it is enough that the even half starts at 3,
    // though the odd half starts at -1. The -1 is written as it is.
    EXPECT_EQ(Written<CCustomWiegandRuleConfig>(rule),
              document("..<checkMethod>parityCheck</checkMethod>|..<ParityCheck>|"
                       "...<oddBeginBit>-1</oddBeginBit>|...<oddLength>2</oddLength>|"
                       "...<evenBeginBit>3</evenBeginBit>|...<evenLength>4</evenLength>|..</ParityCheck>|"));
    // An even half that starts at 0 does not count as given. With the odd half at -1 no parity is
    // left, so the xor check with 5, 6 and 7 is written.
    rule.evenBeginBit = 0;
    EXPECT_EQ(Written<CCustomWiegandRuleConfig>(rule),
              document("..<checkMethod>xorCheck</checkMethod>|..<XorCheck>|...<xorBeginBit>5</xorBeginBit>|"
                       "...<xorPerLength>6</xorPerLength>|...<xorTotalLength>7</xorTotalLength>|..</XorCheck>|"));
    ExpectAReadToAskForNothing<CCustomWiegandRuleConfig>(rule);
}

TEST_F(ItemLists, FloorRelay)
{
    // The values 1, 2 and 3 leave no trace in the set, which goes out with no items.
    EXPECT_EQ(Written<CFloorRelayParamsConfig>(FloorRelayParameters{{1, 2, 3}}), ItemListSet(4144, ""));
    ExpectAReadToAskForNothing<CFloorRelayParamsConfig>(FloorRelayParameters{});
}

/// What a host gets when it value-initialises a record in memory that held other bytes.
template <class Record>
Record ValueInitialisedOver(unsigned char dirt)
{
    alignas(Record) unsigned char storage[sizeof(Record)];
    std::memset(storage, dirt, sizeof storage);
    // The parentheses matter: they zero the members of a record that has no constructor of its
    // own, where a plain new without them would leave the old bytes. The result is copied out
    // before the storage ends.
    return *new (storage) Record();
}

TEST(PlainRecords, AreZeroedByValueInitialisationAndMayBeClearedWithMemset)
{
    const auto show = [](const CardContent& c) { return Joined(c.type, c.beginBit, c.length, c.outLength); };
    // With 0xA5 in each byte, a member that was not zeroed would show as a number other than 0.
    EXPECT_EQ(show(ValueInitialisedOver<CardContent>(0xA5)), "0|0|0|0");
    EXPECT_THAT(ValueInitialisedOver<FloorRelayParameters>(0xA5).reserved, testing::Each(0));

    // With warnings as errors, a memset on a record that is not trivial does not compile.
    CardContent content{1, 2, 3, 4};
    FloorRelayParameters relay{{1, 2, 3, 4, 5, 6, 7}};
    // All-zero bytes read as 0 in these integer members, so clearing a filled record gives the
    // same result as value initialisation.
    std::memset(&content, 0, sizeof content);
    std::memset(&relay, 0, sizeof relay);
    EXPECT_EQ(show(content), "0|0|0|0");
    EXPECT_THAT(relay.reserved, testing::Each(0));
}

TEST_F(ItemLists, EventLinksAreWrittenInOrderAndReadBack)
{
    const char* root = "ChannelControllerAlarmLinkage";
    // Types 0, 7 and -1 lie outside the named range of 1 to 6. Links of such a type are left out,
    // and the root closes itself.
    ChanCtrlEventLinkParameters links{{{0, "x", "x"}, {7, "x", "x"}, {-1, "x", "x"}}};
    EXPECT_EQ(Written<CChanCtrlEventLinkConfig>(links), NestedSet(4239, root, ""));

    std::string lines;
    // The first entry names std::pair so that the type of the list can be deduced; the bare braces
    // after it could not give one. Type 2 comes before 1 and comes twice, so a writer that sorted
    // or merged the links would fail.
    for (const auto& [type, name] : {std::pair{2, "ReverseAccess"},
                                     {1, "Trailing"},
                                     {2, "ReverseAccess"},
                                     {3, "ForceAccess"},
                                     {4, "ClimbingOverGate"},
                                     {5, "PassingTimeout"},
                                     {6, "IntrusionAlarm"}}) {
        // The named links go in behind the three without a name, so skipping those must not end
        // the writing early.
        links.eventLinks.push_back({type, "1<&2", ""});
        lines +=
            Replaced(".<@>|..<masterAlarmOut>1&lt;&amp;2</masterAlarmOut>|..<slaveAlarmOut />|.</@>|", {{"@", name}});
    }
    EXPECT_EQ(Written<CChanCtrlEventLinkConfig>(links), NestedSet(4239, root, lines));

    // The list already holds a link, and the read adds to it: the seven links written above follow
    // "mine". The three that were skipped are not among them.
    ChanCtrlEventLinkParameters readBack{{{6, "mine", "too"}}};
    ASSERT_TRUE(CChanCtrlEventLinkConfig::Instance().GetConfigParams(kDevice, readBack));
    EXPECT_EQ(LastGet(), kGbk + PlainGet(4238));
    EXPECT_THAT(ShowLinks(readBack),
                ElementsAre("6|mine|too", "2|1<&2|", "1|1<&2|", "2|1<&2|", "3|1<&2|", "4|1<&2|", "5|1<&2|", "6|1<&2|"));
}

TEST_F(ItemLists, EventLinksAreReadLeniently)
{
    // The root may have any name here, and loose text and a comment inside it are passed over.
    // Element names are case sensitive, so "trailing" gives type 0. White space inside a value
    // shrinks to one blank and is cut at the ends, the later of two slaveAlarmOut wins (3, not 1),
    // and a masterAlarmOut that holds an element instead of text reads as empty.
    const std::string inner = "<Other>text<!--c--><trailing><masterAlarmOut> a \n b </masterAlarmOut></trailing>"
                              "<Trailing><slaveAlarmOut>1</slaveAlarmOut><x>2</x><slaveAlarmOut>3</slaveAlarmOut>"
                              "<masterAlarmOut><deeper>4</deeper></masterAlarmOut></Trailing></Other>";
    ChanCtrlEventLinkParameters links;
    ASSERT_TRUE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Escaped(inner)}}));
    EXPECT_THAT(ShowLinks(links), ElementsAre("0|a b|", "1||3"));
}

TEST_F(ItemLists, EventLinksThatDoNotParseFailTheRead)
{
    ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
    EXPECT_FALSE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Escaped("<a><Trailing/></b>")}}));
    // Two lines are expected: the parser's own from GetParams, then the one for the failed get.
    // Column 15 is where the wrong end tag starts, after 3 characters for the root's tag and 11
    // for Trailing.
    EXPECT_THAT(log.TakeLocated(), ElementsAre(Located("ERROR pel: Failed to parse params xml [<a><Trailing/></b>]. "
                                                       "Error [Error reading end tag.]. Error position roc-col [1-15]",
                                                       "ChannelControllers.cpp", "GetParams"),
                                               StartsWith("ERROR pel: Failed to VXR_GetDevConfig.")));

    // 100,000 elements are opened and none is closed. Such depth must also end as a failed read,
    // and the list must still hold just the caller's link after both failures.
    EXPECT_FALSE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Repeat("<a>", 100'000)}}));
    EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|"));
}

// A host that took a list that is missing, or one that it cannot be sure of, for an empty one and wrote that back
// would wipe the device's.
TEST_F(ItemLists, EventLinksThatAreMissingOrBesideAnotherRootFailTheRead)
{
    const std::string list = "<ChannelControllerAlarmLinkage version='2.0'><Trailing><masterAlarmOut>7</masterAlarmOut>"
                             "</Trailing></ChannelControllerAlarmLinkage>";
    const std::string empty = "[]. Error [Error document empty.]. Error position roc-col [0-0]";
    // Each reply stands with the text and position that the log must give. RequestXml behind
    // another item, "A", is treated as missing. The position of a second root is that of its first
    // character: an element of 4 characters ahead of it gives column 5, and the same with a
    // processing instruction of 6 gives column 11.
    const std::pair<Simulator::Values, std::string> replies[] = {
        {{}, empty},
        {{{"RequestXml", ""}}, empty},
        {{{"A", "1"}, {"RequestXml", Escaped(list)}}, empty},
        {{{"RequestXml", Escaped("<x/>" + list)}},
         "[<x/>" + list + "]. Error [The text holds a second root element.]. Error position roc-col [1-5]"},
        {{{"RequestXml", Escaped("<a/><?pi?><b/>")}},
         "[<a/><?pi?><b/>]. Error [The text holds a second root element.]. Error position roc-col [1-11]"},
        {{{"RequestXml", Escaped("<!-- c -->")}},
         "[<!-- c -->]. Error [The text holds no root element.]. Error position roc-col [0-0]"},
    };
    for (const auto& [reply, logged] : replies) {
        // A new record for each reply, with one link in it, so that a failed read that cleared the
        // list or added to it would show.
        ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
        EXPECT_FALSE(Read<CChanCtrlEventLinkConfig>(links, reply)) << logged;
        EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|"));
        EXPECT_THAT(log.Take(), ElementsAre("ERROR pel: Failed to parse params xml " + logged,
                                            StartsWith("ERROR pel: Failed to VXR_GetDevConfig.")));
    }

    // Nor is one of which other nodes leave a part.
    for (const std::string& inside : {"<a/>"s, "&lt;a/&gt;<!-- c -->&lt;b/&gt;"s}) {
        // The first reply has an element where text belongs, the second has its text split by a
        // comment. Neither gets as far as a parse error for the nested text, so the log has one
        // line instead of two.
        ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
        EXPECT_FALSE(
            ReadText<CChanCtrlEventLinkConfig>(links, "<t><data><RequestXml>" + inside + "</RequestXml></data></t>"));
        EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|"));
        EXPECT_THAT(log.Take(), ElementsAre(StartsWith("ERROR pel: Failed to VXR_GetDevConfig.")));
    }

    // An empty list, where the device sent one.
    ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
    // A root without children is a list that is there but empty: the read succeeds, adds nothing
    // and logs nothing.
    EXPECT_TRUE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Escaped("<a version='2.0'/>")}}));
    EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|"));
    EXPECT_THAT(log.Take(), IsEmpty());
}

// A reference to a NUL would end the nested document where it stands, in the reply or in the nested text.
TEST_F(ItemLists, EventLinksThatHoldANulFailTheRead)
{
    const std::string list = "<a><Trailing><masterAlarmOut>7</masterAlarmOut></Trailing></a>";
    ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
    // The NUL stands in the outer reply here, so the error comes from parsing that reply and is
    // worded differently from the one for nested text below.
    EXPECT_FALSE(ReadText<CChanCtrlEventLinkConfig>(links, "<t><data><RequestXml>" + Escaped(list) + "&#0;" +
                                                               Escaped("<b/>") + "</RequestXml></data></t>"));
    EXPECT_THAT(log.Take(), ElementsAre(HasSubstr("error msg [The text holds a NUL.]"),
                                        StartsWith("ERROR pel: Failed to VXR_GetDevConfig.")));

    // Escaping turns the ampersand of the reference into &amp;, so it passes through the reply as
    // plain text and becomes a reference only in the nested document. Column 30 is the start of
    // the value, after tags of 3, 10 and 16 characters.
    const std::string inner = "<a><Trailing><masterAlarmOut>7&#0;8</masterAlarmOut></Trailing></a>";
    EXPECT_FALSE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Escaped(inner)}}));
    EXPECT_THAT(log.Take(), ElementsAre("ERROR pel: Failed to parse params xml [" + inner +
                                            "]. Error [The text holds a NUL.]. "
                                            "Error position roc-col [1-30]",
                                        StartsWith("ERROR pel: Failed to VXR_GetDevConfig.")));
    EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|"));
}

// The read fails where TinyXML stops before the end of the text, or where the text is not one element with only
// comments and processing instructions around it.
TEST_F(ItemLists, EventLinksAreReadOnlyFromAWholeText)
{
    const std::string root = "<a><Trailing><masterAlarmOut>7</masterAlarmOut></Trailing></a>";
    // These have a document type, loose text or CDATA outside the root, a construct that is cut
    // off, or no root at all. Many hold a complete root with a link in it, and even then nothing
    // of it may reach the caller.
    const std::string unreadable[] = {
        "<!DOCTYPE a [<!ELEMENT a ANY>]>" + root,
        "<!DOCTYPE a [<!ELEMENT a ANY>]>" + root + "<!-- c -->",
        "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'x'>]>" + root + "<?pi x?>",
        "<!-- c -->text" + root,
        "<!-- c -->text" + root + "<!-- d -->",
        "<!-- c -->text" + root + "<?pi?>",
        root + "junk",
        root + "<!-- c -->junk<?pi?>",
        "<?xml version='1.0' enco",
        "<?xml version='1.0?>" + root,
        "<?xml version='1.0'?><?xml version='>",
        "<!DOCTYPE a",
        "<!-- c --",
        "<!-->",
        "<![CDATA[x]]",
        root + "<!-- c",
        root + "<?pi",
        "<!DOCTYPE a>",
        "<?xml version='1.0'?>\n",
        "<?xml version='1.0' encoding='GBK'?><!DOCTYPE a><!-- c --><?pi?> \r\n\t",
        "<![CDATA[x]]>",
        "<!---->",
        "<!DOCTYPE a>" + root,
        root + "<![CDATA[x]]>",
        root + "<?pi>",
    };
    for (const std::string& text : unreadable) {
        ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
        EXPECT_FALSE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Escaped(text)}})) << text;
        EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|")) << text;
        // Both lines must come, the parse error first. Take also empties the log, so each text is
        // judged by its own lines.
        EXPECT_THAT(log.Take(), ElementsAre(StartsWith("ERROR pel: Failed to parse params xml ["),
                                            StartsWith("ERROR pel: Failed to VXR_GetDevConfig.")));
    }

    // White space, a byte order mark, an XML declaration, comments and processing instructions may
    // stand around the one root.
    const std::string whole[] = {
        root + " \r\n\t",
        "\xEF\xBB\xBF<!-- c -->" + root + "<!-- d --><?pi?>\n",
        "<?xml version='1.0' encoding='GBK'?><!-- c --><?pi x?> \r\n\t" + root,
    };
    for (const std::string& text : whole) {
        ChanCtrlEventLinkParameters links{{{1, "mine", ""}}};
        EXPECT_TRUE(Read<CChanCtrlEventLinkConfig>(links, {{"RequestXml", Escaped(text)}})) << text;
        // The caller's link stays first and the device's link is added behind it.
        EXPECT_THAT(ShowLinks(links), ElementsAre("1|mine|", "1|7|")) << text;
        EXPECT_THAT(log.Take(), IsEmpty());
    }
}

} // namespace
