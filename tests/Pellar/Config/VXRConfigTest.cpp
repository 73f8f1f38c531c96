/*
 * Tests the path that the config classes share: a request goes to a simulated gateway, the reply
 * is checked and parsed, and its items end up in a parameter struct, or the failure is logged with
 * passwords masked. Most tests feed a raw reply to the door class through NameFrom and look at the
 * name that comes out; Quoted goes on to the log line of a refused reply. The log and the last
 * error pair carry over from one step to the next, so tests take the log and reset the pair
 * between steps. The last tests cover threads, kept values, exceptions and locking, some of them
 * with a class of their own, Probe.
 */
#include <Support/ConfigTest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace pel;
using namespace std::string_literals;
using Groundel::Error::GetLastError;
using testing::EndsWith;

// A reply and its closing NUL must fit in this many bytes together, so the longest text that can
// be read has 1048575.
constexpr std::size_t kBufferSize = 1048576;

std::string ReplyWith(const std::string& items)
{
    return "<table><data>" + items + "</data></table>";
}

std::string NameItem(const std::string& name)
{
    // The name goes in unescaped, so that a test can pass references such as "&#0;" or raw bytes
    // and have them reach the parser as written.
    return R"(<d cfgKey="doorName" cfgValue=")" + name + R"("/>)";
}

class VXRConfig : public ConfigTest {
protected:
    /// The door's name after a read of this reply, or "refused" if the read fails and changes nothing.
    std::string NameFrom(const std::string& reply)
    {
        // The fresh struct has an openTime of 5. These replies hold no such item, so a read that
        // succeeds sets it to 0, while one that fails must leave the 5. This tells a refusal from
        // a reply whose door is really named "refused".
        DoorConfigParameters door;
        door.doorName = "refused";
        const bool ok = ReadText<CDoorInfoParamsConfig>(door, reply);
        EXPECT_EQ(door.openTime, ok ? 0 : 5);
        return door.doorName;
    }

    /// The reply as the line of a failed read quotes it. No line may show a letter of a password.
    std::string Quoted(const std::string& reply)
    {
        EXPECT_EQ(NameFrom(reply), "refused");
        const Texts lines = log.Take();
        EXPECT_THAT(lines, testing::Each(testing::Not(testing::ContainsRegex("[QZJ]"))));
        // A reply that does not parse is logged twice, first by the parser and then by the read.
        // The last line is the read's, and it ends in "Rsp [" + reply + "].", so the text starts 5
        // characters behind the find and stops 2 before the end.
        const std::string& line = lines.back();
        const std::size_t begin = line.find("Rsp [") + 5;
        return line.substr(begin, line.size() - begin - 2);
    }

    CDoorInfoParamsConfig& doors = CDoorInfoParamsConfig::Instance();
};

TEST_F(VXRConfig, AGatewayFailureLeavesItsPairWhichOnlyTheNextFailureReplaces)
{
    // The gateway is handed the first 255 characters of the code, while the log line quotes all
    // 300.
    const std::string longCode(300, 'x');
    DoorConfigParameters door;
    door.doorIndex = 1;
    EXPECT_FALSE(doors.GetConfigParams(longCode, door));
    EXPECT_EQ(door.openTime, 5);
    EXPECT_EQ(site.Calls().back().device, longCode.substr(0, 255));
    EXPECT_THAT(log.Take(),
                ElementsAre("ERROR pel: Failed to VXR_GetDevConfig. Device [" + longCode + "], ErrorCode [5-504]."));

    // Two calls that succeed must leave the pair of the failure before them: success does not
    // reset it.
    EXPECT_TRUE(doors.GetConfigParams(kDevice, door));
    EXPECT_TRUE(doors.SetConfigParams(kDevice, door));
    EXPECT_EQ(PairOf(GetLastError()), ErrorPair(5, Simulator::kNoSession));

    // A failed write replaces the pair with the gateway's new code, 88, but unlike a failed read
    // it writes no log line.
    site.Fail({"VXR_SetDevConfig"}, 88);
    EXPECT_FALSE(doors.SetConfigParams(longCode, door));
    EXPECT_EQ(site.Calls().back().device, longCode.substr(0, 255));
    EXPECT_EQ(PairOf(GetLastError()), ErrorPair(5, 88));
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(VXRConfig, TakesItemsFromTheFirstDataElementOnly)
{
    // The cases fix these rules: the root may have any name, and the items are the direct children
    // of its first data element. References are decoded once, so "&amp;lt;" gives "&lt;". Of two
    // items with one key the last wins, even if it has no value. An empty or absent cfgValue falls
    // back to optValue. An item without a key, or with an empty one, is skipped. A RequestXml
    // element with no key at the front hides the items behind it.
    const std::pair<std::string, const char*> cases[] = {
        {"<any><head/><data>text<!--c-->" + NameItem("a &amp;lt; b") + "</data></any>", "a &lt; b"},
        {ReplyWith(NameItem("first") + NameItem("last")), "last"},
        {ReplyWith(R"(<d cfgKey="doorName" cfgValue="" optValue="opt"/>)"), "opt"},
        {ReplyWith(R"(<d optValue="opt" cfgKey="doorName"/>)"), "opt"},
        {ReplyWith(R"(<d cfgKey="doorName" cfgValue="cfg" optValue="opt"/>)"), "cfg"},
        {ReplyWith(NameItem("first") + R"(<d cfgKey="doorName"/>)"), ""},
        {ReplyWith(R"(<d cfgValue="x"/><d cfgKey="" cfgValue="x"/>)" + NameItem("after")), "after"},
        {ReplyWith("<RequestXml>x</RequestXml>" + NameItem("unread")), ""},
        {ReplyWith(R"(<requestxml/><RequestXml cfgKey="doorName" cfgValue="item"/>)"), "item"},
        {ReplyWith("<deeper>" + NameItem("unread") + "</deeper>"), ""},
        {"<table><data/><data>" + NameItem("unread") + "</data></table>", ""},
    };
    for (const auto& [reply, name] : cases)
        EXPECT_EQ(NameFrom(reply), name) << reply;
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(VXRConfig, AnUnreadableReplyIsLoggedWithTheGatewaysLastPair)
{
    // This write fails without a log line and leaves 5-504 as the gateway's last error. The
    // replies below do arrive, so the gateway sets no newer code, and their log lines quote this
    // old one.
    doors.SetConfigParams("nowhere", {});
    const auto refusal = [](const std::string& reply) {
        return "ERROR pel: Failed to VXR_GetDevConfig. Device [door-controller], ErrorCode [5-504] Rsp [" + reply +
               "].";
    };

    // None of these has a data element under its root: the first has no element at all, the second
    // spells the name with a capital, and in the third it is the root itself.
    for (const std::string& reply : {"<!-- c -->"s, "<table><Data/></table>"s, "<data>" + NameItem("x") + "</data>"}) {
        // With the pair cleared, finding 5-504 afterwards proves that the refused read has set it
        // again.
        Groundel::Error::SetLastError({});
        EXPECT_EQ(NameFrom(reply), "refused");
        EXPECT_THAT(log.Take(), ElementsAre(refusal(reply)));
        EXPECT_EQ(PairOf(GetLastError()), ErrorPair(5, 504));
    }

    // Rows and columns count from 1, and 0-0 means no position. In the last case "<data>" takes
    // columns 1 to 6 of the second row, so the wrong end tag is met at 2-7.
    const std::pair<std::string, const char*> malformed[] = {
        {"", "[Error document empty.] error position roc-col [0-0]"},
        {" \n", "[Error document empty.] error position roc-col [0-0]"},
        {"<table>\n<data></table>", "[Error reading end tag.] error position roc-col [2-7]"},
    };
    for (const auto& [reply, fault] : malformed) {
        EXPECT_EQ(NameFrom(reply), "refused");
        EXPECT_THAT(
            log.Take(),
            ElementsAre("ERROR pel: Failed to parse szParamsXML [" + reply + "]. error msg " + fault, refusal(reply)));
    }
}

TEST_F(VXRConfig, EachRecordNamesTheOperationThatFailed)
{
    DoorConfigParameters door;
    EXPECT_FALSE(doors.GetConfigParams("nowhere", door));
    EXPECT_EQ(NameFrom("<table>\n<data></table>"), "refused");
    EXPECT_EQ(NameFrom("<table/>"), "refused");
    const std::string refusal =
        "ERROR pel: Failed to VXR_GetDevConfig. Device [door-controller], ErrorCode [5-504] Rsp [";
    // A device that does not answer gives one line without a reply. A reply that does not parse
    // gives two, from different functions, and one that parses but lacks its data element gives
    // the last of these alone.
    EXPECT_THAT(log.TakeLocated(),
                ElementsAre(Located("ERROR pel: Failed to VXR_GetDevConfig. Device [nowhere], ErrorCode [5-504].",
                                    "VXRConfig.cpp", "GetConfigParams"),
                            Located("ERROR pel: Failed to parse szParamsXML [<table>\n<data></table>]. error msg "
                                    "[Error reading end tag.] error position roc-col [2-7]",
                                    "VXRConfig.cpp", "ParseParamsXML"),
                            Located(refusal + "<table>\n<data></table>].", "VXRConfig.cpp", "GetConfigParams"),
                            Located(refusal + "<table/>].", "VXRConfig.cpp", "GetConfigParams")));
}

TEST_F(VXRConfig, AnIndexCodeThatHoldsANulIsRefusedBeforeTheGatewayIsCalled)
{
    // The "s" suffix keeps the NUL in the string. As a C string the code would end there and name
    // kDevice itself, so the call would reach a door that the caller did not ask for.
    const std::string code = kDevice + "\0other"s;
    DoorConfigParameters door;
    door.doorIndex = 1;
    door.doorName = "kept";
    EXPECT_FALSE(doors.GetConfigParams(code, door));
    // The first number is 0 where the gateway's own failures carry 5: the refusal is made before
    // any call.
    EXPECT_EQ(PairOf(GetLastError()), ErrorPair(0, 119));
    EXPECT_EQ(door.doorName, "kept");

    // Without this reset the pair of the refused read would still stand, and the check below could
    // not tell whether the write had set it.
    Groundel::Error::SetLastError({});
    EXPECT_FALSE(doors.SetConfigParams(code, door));
    EXPECT_EQ(PairOf(GetLastError()), ErrorPair(0, 119));

    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_THAT(log.TakeLocated(),
                ElementsAre(Located("WARN pel: Failed to VXR_GetDevConfig, the index code holds a NUL", "VXRConfig.cpp",
                                    "GetConfigParams"),
                            Located("WARN pel: Failed to VXR_SetDevConfig, the index code holds a NUL", "VXRConfig.cpp",
                                    "SetConfigParams")));
}

TEST_F(VXRConfig, AReplyMayFillTheBufferOnlyUpToItsNul)
{
    std::string reply = ReplyWith(NameItem("big"));
    // Blanks behind the root do not harm the parse, so the reply grows to exactly the buffer's
    // size less one for the NUL. The next check adds a single blank and is refused, and its log
    // line is cut to 4095 characters behind the prefix.
    reply.resize(kBufferSize - 1, ' ');
    EXPECT_EQ(NameFrom(reply), "big");
    EXPECT_EQ(NameFrom(reply + ' '), "refused");
    EXPECT_THAT(log.Take(), ElementsAre(testing::SizeIs("ERROR pel: "s.size() + 4095)));
}

TEST_F(VXRConfig, NothingBehindTheNulIsParsed)
{
    // TinyXML would let the lead byte swallow the NUL, and find the rest of a document behind it.
    const std::string start = R"(<?xml version="1.0"?><table><data>)" + NameItem("x") + "\xF0";
    // In UTF-8 the byte 0xF0 leads a sequence of four, so it would take the NUL and the two dots
    // with it, and the parse would go on at "</data></table>" as if the document were whole.
    EXPECT_EQ(NameFrom(start + "\0..</data></table>"s), "refused");
}

// TinyXML 2.6.2 as released, built with assertions, aborts the host on a text that ends in a blank inside a
// declaration.
TEST_F(VXRConfig, AReplyThatEndsInACutDeclarationIsReadUpToIt)
{
    const std::string cut = R"(<?xml version="1.0" )";
    // The root is complete before the cut, so its items count. The cut declaration alone leaves no
    // root, and the read is refused; its values are masked because the end cuts off its tag.
    EXPECT_EQ(NameFrom(ReplyWith(NameItem("x")) + cut), "x");
    EXPECT_EQ(NameFrom(cut), "refused");
    EXPECT_THAT(log.Take(), ElementsAre(HasSubstr(R"(Rsp [<?****** version="******" ].)")));
}

// TinyXML 2.6.2 as released loops for ever on a text in UTF-8 that ends one or two bytes after a byte 0xEF.
TEST_F(VXRConfig, AReplyThatEndsJustAfterALeadByteIsRefused)
{
    // The three bytes at the front are the byte order mark that switches TinyXML to UTF-8, and the
    // quote at the end is the one byte behind 0xEF.
    EXPECT_EQ(NameFrom("\xEF\xBB\xBF" + ReplyWith(NameItem("x")) + "<\xEF\""), "refused");
}

TEST_F(VXRConfig, RefusesWhatWouldExhaustTheParser)
{
    const auto nested = [](int depth) {
        // The table and data elements take the first two levels, so nested(64) adds 62 elements
        // and its innermost one stands at level 64.
        return ReplyWith(NameItem("ok") + Repeat("<a>", depth - 2) + Repeat("</a>", depth - 2));
    };
    const auto withAttributes = [](int count) {
        std::string element = "<a";
        // Each attribute needs a name of its own, since TinyXML reports a repeated one as an
        // error, which would hide the limit under test. For 256 the names run from a255 down to
        // a0.
        while (count-- > 0)
            element += " a" + std::to_string(count) + "=''";
        return ReplyWith(NameItem("ok") + element + "/>");
    };
    EXPECT_EQ(NameFrom(nested(64)), "ok");
    EXPECT_EQ(NameFrom(withAttributes(256)), "ok");
    // A megabyte of tags at the deepest level allowed, which the guard walks once.
    EXPECT_EQ(NameFrom(ReplyWith(NameItem("ok") + Repeat("<a>", 61) + Repeat("<b/>", 250'000) + Repeat("</a>", 61))),
              "ok");

    // The first line taken is the parse failure and the second the refused read. The position 0-0
    // shows that the limit is met before TinyXML has one to give.
    EXPECT_EQ(NameFrom(nested(65)), "refused");
    EXPECT_THAT(log.Take()[0], EndsWith("[Elements are nested deeper than 64 levels.] error position roc-col [0-0]"));
    EXPECT_EQ(NameFrom(withAttributes(257)), "refused");
    EXPECT_THAT(log.Take()[0], EndsWith("[An element has more than 256 attributes.] error position roc-col [0-0]"));
    // 340,000 tags of three bytes are 1,020,000 bytes, and the attributes of the next check come
    // to about 990,000. Both fit the buffer, so it is not the size that gets them refused.
    EXPECT_EQ(NameFrom(Repeat("<a>", 340'000)), "refused");
    EXPECT_EQ(NameFrom(withAttributes(100'000)), "refused");
}

// Every password in these tests is made of the letters Q, Z and J, which nothing else in a reply or a log line holds,
// and of marks.
TEST_F(VXRConfig, MasksExactlyAReplyThatParsesWhereEveryPasswordKeyIsTheKeyOfAnItem)
{
    // None of these replies has a data element under its root, so each read fails and its reply is
    // quoted. The left text is what the device sends and the right one what the log may show. In
    // an item with a password key each value but the key is masked, even an empty one, so that its
    // length does not show; items with other keys stay as they came.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<d cfgKey="pwForce" cfgValue="QZ11" optValue="QZ12" option="x"/><d cfgKey="a" cfgValue="b"/>)",
         R"(<d cfgKey="pwForce" cfgValue="******" optValue="******" option="******"/><d cfgKey="a" cfgValue="b"/>)"},
        {"<d optValue\t=\n'QZ\"11' cfgValue = '' cfgKey = 'pwSuper'/>",
         "<d optValue\t=\n'******' cfgValue = '******' cfgKey = 'pwSuper'/>"},
        {"<d cfgKey=pwUnlock optValue=QZ cfgValue=QZ11/>", "<d cfgKey=pwUnlock optValue=****** cfgValue=******/>"},
        {R"(<d cfgValue="1/><QZ" n="<a>" cfgKey="Passwd_12"/>)",
         R"(<d cfgValue="******" n="******" cfgKey="Passwd_12"/>)"},
        // A key padded with blanks, in another case or spelled by a character reference is still the password's.
        {"<t><i cfgKey=\" pwForce\n\" cfgValue=\"QZ1\"/><i cfgKey=\"PWSUPER&#10;\" optValue=\"J\"/>"
         "<i cfgKey=\"pw&#85;nlock\" cfgValue=\"Z\"/><i cfgKey=\"doorName\" cfgValue=\"Main\"/></t>",
         "<t><i cfgKey=\" pwForce\n\" cfgValue=\"******\"/><i cfgKey=\"PWSUPER&#10;\" optValue=\"******\"/>"
         "<i cfgKey=\"pw&#85;nlock\" cfgValue=\"******\"/><i cfgKey=\"doorName\" cfgValue=\"Main\"/></t>"},
        // All that a password item holds is masked as its values are. A text beside it stays, but where it holds a
        // ">": that is what a mark inserted into the tag leaves of its rest.
        {R"(<devparam cfgKey="Passwd_1" cfgValue="QZ" optValue="ZQ">QZJ<!-- x --></devparam>)",
         R"(<devparam cfgKey="Passwd_1" cfgValue="******" optValue="******">******</devparam>)"},
        {R"(<t><x cfgKey="pwForce" cfgValue="QZ6"> optValue=QZ></x></t>)",
         R"(<t><x cfgKey="pwForce" cfgValue="******">******</x></t>)"},
        {R"(<a/><i cfgKey="pwUnlock" cfgValue="QZ1"><i cfgKey="doorName" cfgValue="Main"/>x='Q'</i>)",
         R"(<a/><i cfgKey="pwUnlock" cfgValue="******">******</i>)"},
        {R"(<t><x cfgKey="pwForce"/> cfgValue="QZ7" id=1/><y/></t>)", R"(<t><x cfgKey="pwForce"/> ******<y/></t>)"},
        {R"(<t><x cfgKey="pwSuper" cfgValue="QZ5" optValue="QZ4"/> say "hi" <y/>a=b</t>)",
         R"(<t><x cfgKey="pwSuper" cfgValue="******" optValue="******"/> say "hi" <y/>a=b</t>)"},
        {R"(<t><!-- a comment --><i cfgKey="Passwd_1" cfgValue="Q&lt;Z"/></t>)",
         R"(<t><!-- a comment --><i cfgKey="Passwd_1" cfgValue="******"/></t>)"},
        // Without a declaration TinyXML keeps the low byte of a reference: this one is a "p".
        {R"(<t><i cfgKey="&#368;wForce" cfgValue="QZ9"/></t>)",
         R"(<t><i cfgKey="&#368;wForce" cfgValue="******"/></t>)"},
    };
    for (const auto& [reply, logged] : cases)
        EXPECT_EQ(Quoted(reply), logged);
}

// A tag that the end cuts off may have lost its key, and is logged as a reply in doubt is, from its start on.
TEST_F(VXRConfig, LogsAReplyThatSpellsNoPasswordKeyWordAsItCameButForATagThatItsEndCutsOff)
{
    // The first reply ends in a wrong tag name and the second has no data element, so both are
    // refused. "Passw", "pw Force" and "&#112;w", which spells "pw", come close to a password key,
    // but none is a whole one.
    for (
        const std::string reply : {
            R"(<?xml version='1.0" encoding='GBK'?><table><data><i cfgKey="doorName" cfgValue="Main"/></data></tabel>)",
            R"(<t><i cfgKey="Passw" cfgValue="pw Force"/>R&#38;D &amp; &#112;w<!-- c --></t>)",
        })
        EXPECT_EQ(Quoted(reply), reply);

    // Masking starts where the cut tag starts. In the third case the finished doorName item stays
    // as it was, while in the tag behind it the name "i" and the value are masked, and "cfgValue"
    // shows because it is one of the library's own names. An empty value may stay empty here.
    const std::pair<const char*, const char*> cut[] = {
        {R"(<t><devparam id="1" cfgValue="QZ" optValue="" cfgKey=")",
         R"(<t><devparam id="******" cfgValue="******" optValue="" cfgKey=")"},
        {R"(<t><devparam cfgValue="Q<Z>J" cfgKey="pwFo)", R"(<t><devparam cfgValue="******" cfgKey="******)"},
        {R"(<t><i cfgKey="doorName" cfgValue="Main"/><i cfgValue="QZ J)",
         R"(<t><i cfgKey="doorName" cfgValue="Main"/><****** cfgValue="******)"},
        // A quote behind a "=" opens a value that runs to the end.
        {R"(<t x='><data><i cfgKey="doorName" cfgValue="QZ"/></data></t>)",
         R"(<******='><data><****** cfgKey="doorName" cfgValue="******"/></data></******>)"},
        // TinyXML reads nothing behind a fault, so from there on all is in doubt.
        {R"(<t><a b c/><devparam cfgValue="Q" cfgKey=pw)", R"(<t><******/><devparam cfgValue="******" cfgKey=******)"},
        {R"(<t/>text<devparam cfgValue="Q" cfgKey=pw)", R"(<t/>******<devparam cfgValue="******" cfgKey=******)"},
        {R"(<t><!-- <i cfgValue="QZ")", R"(<t><!****** cfgValue="******")"},
    };
    for (const auto& [reply, logged] : cut)
        EXPECT_EQ(Quoted(reply), logged);
}

// Where anything is in doubt, only the names that the library reads and writes, and the marks that border them, show.
// The first seven are the faults that the masking was found with, the next three those that a password's own marks
// made.
TEST_F(VXRConfig, LogsAReplyInDoubtInTheLibrarysOwnWordsOnly)
{
    // In the first case the root is never closed, so the reply does not parse: "list" is masked as
    // a foreign name, while "table", "devparam" and the key with its blank show. In the sixth, "t"
    // and "d" are both foreign, and the run from one to the other shrinks to a single mask.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<table><list><devparam cfgKey=" pwForce" cfgValue="QZ1"/>)",
         R"(<table><******><devparam cfgKey=" pwForce" cfgValue="******"/>)"},
        {R"(<devparam cfgValue="QZ3" optValue=/>"x" cfgKey="pwUnlock"/>)",
         R"(<devparam cfgValue="******" optValue=/>"******" cfgKey="pwUnlock"/>)"},
        {R"(<devparam cfgValue=QZ4>" cfgKey="pwForce"/>)", R"(<devparam cfgValue=******>" cfgKey="pwForce"/>)"},
        {R"(<table><!-- <devparam cfgKey="pwForce" optValue="a-->" cfgValue="QZ6" /></table>)",
         R"(<table><!****** <devparam cfgKey="pwForce" optValue="******>" cfgValue="******" /></table>)"},
        {R"(<table><![CDATA[<devparam cfgKey="pwForce" optValue="a]]>" cfgValue="QZ7" /></table>)",
         R"(<table><!******<devparam cfgKey="pwForce" optValue="******>" cfgValue="******" /></table>)"},
        {"<t><d cfgValue=\"QZ8\" cfgKey=\"\npwSuper", "<****** cfgValue=\"******\" cfgKey=\"\npwSuper"},
        {R"(<table><data><i cfgKey="pwForce" cfgVaue="QZ7"/></data></tabel>)",
         R"(<table><data><****** cfgKey="pwForce" ******"/></data></******>)"},
        {R"(<table><data><devparam cfgKey="pwForce" cfgValue="QZ<QJ>ZZ<JQ>QQ"/></data></tabel>)",
         R"(<table><data><devparam cfgKey="pwForce" cfgValue="******"/></data></******>)"},
        {R"(<devparam cfgValue = 'Q'/></Z&apos;J' cfgKey="pwUnlock">)",
         R"(<devparam cfgValue = '******' cfgKey="pwUnlock">)"},
        {R"(<t><i cfgValue="Q<Z" cfgKey="pwForce"/>)", R"(<****** cfgValue="******" cfgKey="pwForce"/>)"},
        // A spelling of a key word that the parse did not find as a password item's key.
        {R"(<t><i cfgKey="doorName" cfgValue="Main"/><i cfgKey="doorName" cfgValue="pwForced"/>say "hi" <?pi?></t>)",
         R"(<****** cfgKey="doorName" cfgValue="****** cfgKey="doorName" cfgValue="******>)"},
        {R"(<t>i cfgKey="pwForce" cfgValue="QZ1"/> <i x="&lt;i cfgKey='Passwd_2' cfgValue='QZ2'/>"/></t>)",
         R"(<****** cfgKey="pwForce" cfgValue="****** cfgKey='******' cfgValue='******>)"},
        {R"(<t><i cfgKey="Passwd3" cfgValue="QZ"/></t>)", R"(<****** cfgKey="******" cfgValue="******>)"},
        // A character reference may spell a key, whatever the encoding makes of it.
        {R"(<t><i cfgKey="&#112;wForce" cfgValue="QZ9"/>)", R"(<****** cfgKey="******" cfgValue="******"/>)"},
        {R"(<t><i cfgKey="pwForce" cfgValue=<Q>Z"/><i cfgKey="a" cfgValue="b"/></t>)",
         R"(<****** cfgKey="pwForce" cfgValue=<****** cfgKey="******" cfgValue="******>)"},
        {R"(pwSuper QZ<t a="1"></t)", "pwSuper ******"},
    };
    for (const auto& [reply, logged] : cases)
        EXPECT_EQ(Quoted(reply), logged);
}

TEST_F(VXRConfig, MasksBeforeTheLineIsCutAndGetsThroughAnyMegabyte)
{
    // The value is 8,000 characters long and stands before its key, while a log line ends after
    // 4095. If the line were cut first, the key would be gone and nothing would tell that the
    // value is a password.
    const std::string item = R"(<d cfgValue=")" + Repeat("QZ", 4000) + R"(" cfgKey="pwForce">)";
    EXPECT_EQ(Quoted(item), R"(<****** cfgValue="******" cfgKey="pwForce">)");

    // Each piece is repeated to just under a megabyte inside a value that is never closed, so "&#"
    // comes 500,000 times. Work that grew with the square of the length, or a call for each piece
    // on the stack, would stall or end the test here.
    for (const std::string piece :
         {"<", "\"", "cfgValue=", "cfgKey=\"", "<d cfgValue='\" ", "\" a ", "=  ", "&#", "<?xml",
          "<d cfgKey='pwUnlock' cfgValue='a'x=", "<d cfgKey='pwUnlock' x>text", "&#&#", "p&#1", "pwForce"})
        EXPECT_EQ(NameFrom("<a b=\"" + Repeat(piece, 1'000'000 / static_cast<int>(piece.size()))), "refused");
}

// TinyXML hands over every character that it takes as the device sent it, but cuts a value short at a NUL: only that
// makes a read wrong.
TEST_F(VXRConfig, ReadsEveryCharacterAsSentAndRefusesOnlyANul)
{
    // Control characters arrive unchanged, both raw and as references. With UTF-8 declared,
    // "&#256;" becomes the two bytes 304 200 in octal.
    const std::pair<std::string, std::string> read[] = {
        {ReplyWith(NameItem("a\fb\x1B[1m\x7F")), "a\fb\x1B[1m\x7F"},
        {ReplyWith(NameItem("a&#x1b;b&#1;c&#x1F;")), "a\033b\001c\037"},
        {ReplyWith("<d cfgKey=\"neverRead\f\" cfgValue=\"\x01\"/>" + NameItem("main")), "main"},
        {ReplyWith(NameItem("a&#9;b&#10;c&#13;d\t")), "a\tb\nc\rd\t"},
        {R"(<?xml version="1.0" encoding="UTF-8"?>)" + ReplyWith(NameItem("a&#256;b")), "a\304\200b"},
        // The reply is the text up to the first NUL; what the buffer holds behind it is no part of it.
        {ReplyWith(NameItem("a")) + "\0<x/>"s, "a"},
    };
    for (const auto& [reply, name] : read) {
        EXPECT_EQ(NameFrom(reply), name);
        EXPECT_THAT(log.Take(), IsEmpty());
    }

    const std::string nul = "]. error msg [The text holds a NUL.] error position ";
    // "<table><data>" takes 13 columns, so the item that holds the NUL starts at 14; the
    // declaration of 36 characters moves it to 50. Outside UTF-8 only the low byte of 256 is kept,
    // which is 0, and "&#;" has no digits and counts as 0 too. In the last case the text behind
    // "<x>" starts at 13 + 35 + 3 + 1 = 52.
    const std::pair<std::string, std::string> refused[] = {
        {ReplyWith(NameItem("ab&#0;cd")), "roc-col [1-14]"},
        {"\n" + ReplyWith(NameItem("ab&#x00;cd")), "roc-col [2-14]"},
        {R"(<?xml version="1.0" encoding="GBK"?>)" + ReplyWith(NameItem("a&#256;b")), "roc-col [1-50]"},
        {ReplyWith(NameItem("a") + "<x>&#;</x>"), "roc-col [1-52]"},
    };
    for (const auto& [reply, position] : refused) {
        EXPECT_EQ(NameFrom(reply), "refused");
        EXPECT_THAT(log.Take(), ElementsAre(EndsWith(nul + position), HasSubstr("Rsp [")));
    }
}

TEST_F(VXRConfig, EscapesTheFiveSpecialCharactersAndNoOthers)
{
    DoorConfigParameters door;
    // The "&" of "&#x41;" must be escaped like the others, or the device would read the letter A
    // instead of the six characters. The last two bytes are not valid UTF-8 and must go out
    // untouched.
    door.doorName = "R&D <1> \"it's\"\t&#x41;\xC3\xC5";
    EXPECT_THAT(Written<CDoorInfoParamsConfig>(door),
                HasSubstr(SetItem(3, "doorName", "R&amp;D &lt;1&gt; &quot;it&apos;s&quot;\t&amp;#x41;\xC3\xC5")));
}

TEST_F(VXRConfig, ASetTextThatXmlCannotCarryIsRefusedBeforeTheGatewaySeesIt)
{
    // A class of each kind of writing, the text in a field of it, and where its line says that field stands.
    const std::pair<std::function<bool(const std::string&)>, std::string> writers[] = {
        {[](const std::string& text) {
             DoorConfigParameters door;
             door.pwForce = text;
             return CDoorInfoParamsConfig::Instance().SetConfigParams(kDevice, door);
         },
         "pwForce in CDoorInfoParamsConfig"},
        {[](const std::string& text) {
             return CAntiSubMarineBackRecordDel::Instance().SetConfigParams(kDevice, {{"1", text, "2"}});
         },
         "table/data/DelRecordCardList/DelCard in CAntiSubMarineBackRecordDel"},
        {[](const std::string& text) {
             return CChanCtrlEventLinkConfig::Instance().SetConfigParams(kDevice, {{{1, "1", "2"}, {3, "4", text}}});
         },
         "ChannelControllerAlarmLinkage/ForceAccess/slaveAlarmOut in CChanCtrlEventLinkConfig"},
    };
    for (const auto& [write, field] : writers) {
        // XML 1.0 allows just tab, line feed and carriage return below the blank. The other 29
        // characters, NUL included, must stop the write with no call made.
        for (char c = 0; c < ' '; ++c) {
            // The character is added to a std::string, so that for c = 0 the text goes on behind
            // the NUL instead of ending there.
            const std::string text = "a"s + c + "<evil/>b";
            Groundel::Error::SetLastError({});
            site.LogCalls();
            if (c == '\t' || c == '\n' || c == '\r') {
                EXPECT_TRUE(write(text));
                EXPECT_THAT(Sent({"VXR_SetDevConfig"}), ElementsAre(HasSubstr("evil")));
                EXPECT_THAT(log.Take(), IsEmpty());
                continue;
            }
            EXPECT_FALSE(write(text)) << int{c};
            EXPECT_THAT(Calls(), IsEmpty()) << int{c};
            EXPECT_EQ(PairOf(GetLastError()), ErrorPair(0, 3));
            EXPECT_THAT(log.TakeLocated(), ElementsAre(Located("ERROR pel: Failed to VXR_SetDevConfig, the text of " +
                                                                   field + " holds a character that XML cannot carry",
                                                               "VXRConfig.cpp", "SetConfigParams")));
        }
    }
}

TEST_F(VXRConfig, ThreadsThatWorkOnDifferentDoorsEachHaveTheirOwnDocument)
{
    std::vector<std::thread> threads;
    for (int index = 1; index <= 4; ++index) {
        // The threads share one instance of the class but each has a door index of its own. The
        // password names its writer: door 2 in round 7 writes "2007", which no other thread
        // writes, so a value read back from another's document would be noticed.
        threads.emplace_back([this, index] {
            for (int round = 0; round < 50; ++round) {
                DoorConfigParameters door, readBack;
                door.doorIndex = readBack.doorIndex = index;
                door.pwSuper = std::to_string(index * 1000 + round);
                // The read runs only if the write succeeded, so a failed write is not followed by
                // a look at an old value.
                EXPECT_TRUE(doors.SetConfigParams(kDevice, door) && doors.GetConfigParams(kDevice, readBack));
                EXPECT_EQ(readBack.pwSuper, door.pwSuper);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST_F(VXRConfig, AFastDeviceOvertakesASlowOneAndEachCallKeepsItsOwnValues)
{
    Simulator::Device slow = Simulator::Models::DoorController();
    slow.name = "slow-door";
    slow.address = "192.0.2.98";
    slow.configurations[{1001, 1}]["doorName"] = "slow";
    slow.configurations[{1001, 1}]["openTime"] = "7";
    LogIn(slow);
    // The delay is set after the login, so that the login does not wait for it.
    site.With(
        [](Simulator::Network& network) { network.devices.at("slow-door").answerDelay = std::chrono::seconds(1); });
    site.ClearFaults();

    std::atomic<bool> slowDone = false;
    auto slowRead = std::async(std::launch::async, [&] {
        DoorConfigParameters door;
        door.doorIndex = 1;
        const bool ok = doors.GetConfigParams("slow-door", door);
        slowDone = true;
        return std::make_pair(ok, door);
    });
    // The fast calls may start only once the slow request is on record; otherwise they might
    // finish before it began and prove nothing.
    while (Calls({"VXR_GetDevConfig"}).empty())
        std::this_thread::yield();

    // Written while the slow device has the request in hand, then read back past it.
    DoorConfigParameters door;
    door.doorIndex = 1;
    door.doorName = "fast";
    door.openTime = 3;
    ASSERT_TRUE(doors.SetConfigParams(kDevice, door));
    DoorConfigParameters fast;
    fast.doorIndex = 1;
    ASSERT_TRUE(doors.GetConfigParams(kDevice, fast));
    // The flag is set when the slow read returns, about a second after its request. If calls to
    // different devices waited for each other, it would be set by now.
    EXPECT_FALSE(slowDone) << "the fast device waited for the slow one";
    EXPECT_EQ(fast.doorName, "fast");
    EXPECT_EQ(fast.openTime, 3);

    const auto [ok, slowDoor] = slowRead.get();
    EXPECT_TRUE(ok);
    EXPECT_EQ(slowDoor.doorName, "slow");
    EXPECT_EQ(slowDoor.openTime, 7);
    // The writes must not carry values that the slow read brought in, although both went through
    // the same instance.
    EXPECT_THAT(Sent({"VXR_SetDevConfig"}), testing::Each(Not(HasSubstr("slow"))));
}

/// A class of the host's own, which can see the template's members.
struct Probe final : AbstractVXRConfigParams<CaptureParameters> {
    using AbstractVXRConfigParams::getValues;
    using AbstractVXRConfigParams::MakeCfgKeyVaule;
    using AbstractVXRConfigParams::params;

    void InitParams() override {}
    // Runs the test's hook in the middle of a read, after the reply has been taken in and while
    // the class is still busy with the call.
    void GetParams(CaptureParameters& capture) override { duringRead(capture); }
    // Throws so that a test can see SetConfigParams turn the exception into a plain false.
    void SetParams(const CaptureParameters&) override { throw std::bad_alloc(); }

    std::function<void(CaptureParameters&)> duringRead = [](CaptureParameters&) {};
};

TEST_F(VXRConfig, KeepsTheValuesOfEarlierRepliesUnlessADeviceFloodsThem)
{
    Probe probe;
    CaptureParameters capture;
    const auto read = [&](const std::string& key, const std::string& value) {
        site.Substitute({"VXR_GetDevConfig"}, Simulator::MakeReply({{key, value}}));
        EXPECT_TRUE(probe.GetConfigParams(kDevice, capture));
    };
    read("a", "1");
    read("b", "2");
    // Clearing the copy must not touch the original, so each object has to hold values of its own.
    // The original still has "a" although the second reply lacked it: replies add to the stored
    // values.
    Probe copy = probe;
    copy.getValues.clear();
    EXPECT_EQ(probe.getValues, (Simulator::Values{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(probe.MakeCfgKeyVaule("CardNo", -2), "CardNo_-2");

    // Eight values of 600,000 bytes would come to 4.8 million if all were kept. At most two
    // entries may be left, so older ones have to be dropped along the way.
    for (int i = 0; i < 8; ++i)
        read("junk" + std::to_string(i), std::string(600'000, 'x'));
    EXPECT_LE(probe.getValues.size(), 2U);
}

TEST_F(VXRConfig, RunningOutOfMemoryIsAPlainFailure)
{
    Probe probe;
    // The hook changes a field before it throws, so the read breaks off halfway. The caller's
    // struct and the object's own params must both still show 9 afterwards.
    probe.duringRead = [](CaptureParameters& capture) {
        capture.snapTimes = 1;
        throw std::bad_alloc();
    };
    // An empty data element is a reply that can be read, so the call gets as far as the hook.
    site.Substitute({"VXR_GetDevConfig"}, ReplyWith(""));
    CaptureParameters capture;
    capture.snapTimes = 9;
    EXPECT_FALSE(probe.GetConfigParams(kDevice, capture));
    EXPECT_EQ(capture.snapTimes, 9);
    EXPECT_EQ(probe.params.snapTimes, 9);
    EXPECT_FALSE(probe.SetConfigParams(kDevice, capture));
}

TEST_F(VXRConfig, OneClassDoesNotWaitForAnother)
{
    Probe probe;
    // The door is read on a second thread while Probe is still inside its own read, and the hook
    // waits for the result. If the two classes shared a lock, neither could go on and the test
    // would hang. On the same thread a recursive lock would let the call through and hide that.
    probe.duringRead = [this](CaptureParameters&) {
        EXPECT_EQ(std::async(std::launch::async, [this] { return NameFrom(ReplyWith(NameItem("free"))); }).get(),
                  "free");
    };
    site.Substitute({"VXR_GetDevConfig"}, ReplyWith(""));
    CaptureParameters capture;
    EXPECT_TRUE(probe.GetConfigParams(kDevice, capture));
}

} // namespace
