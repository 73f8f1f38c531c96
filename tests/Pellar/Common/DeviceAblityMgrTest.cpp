/*
 * Sweeps the yes/no tests of the CDeviceAbilityMgr singleton over whole ranges of codes and
 * compares the codes that pass, written as text, with the expected runs. TrueFor does the sweep;
 * the first test uses it for device types and the second for discovery codes. The two methods that
 * turn codes into category numbers are checked from tables of single values instead. The last two
 * tests look at the log: which lines a call writes, in which order, and which function each line
 * names.
 */
#include <Support/SiteTest.h>

#include <Pellar/Pellar.h>

#include <sstream>

namespace {

using pel::CDeviceAbilityMgr;

CDeviceAbilityMgr& Types()
{
    return CDeviceAbilityMgr::Instance();
}

/// Asks about every code up to `last`, and lists those that hold, runs of them as "first-last".
template <class Code>
std::string TrueFor(bool (CDeviceAbilityMgr::*test)(Code) const, unsigned last, bool wanted = true)
{
    std::ostringstream text;
    // Two-byte codes are device types and print in decimal; wider ones are discovery codes and
    // print in hex, so the expected strings read like the ranges themselves.
    text << std::uppercase << (sizeof(Code) == 2 ? std::dec : std::hex);
    // The bound is part of the test, so a run that reaches `last` stops there: holds(last + 1) is
    // false without a call to the manager, whichever answer is wanted.
    const auto holds = [&, &types = Types()](unsigned code) {
        return code <= last && (types.*test)(static_cast<Code>(code)) == wanted;
    };
    for (unsigned code = 0; code <= last; ++code) {
        if (!holds(code))
            continue;
        text << (text.tellp() > 0 ? " " : "") << code;
        const unsigned first = code;
        // Moves the outer loop's own counter to the end of the run. For 27, 28 and 29 it stops at
        // 29 and "27-29" is written; the loop then goes on at 30, which is known not to hold. A
        // lone code such as 4 gets no dash.
        while (holds(code + 1))
            ++code;
        if (code > first)
            text << '-' << code;
    }
    return text.str();
}

TEST(Classifier, KnowsTheTypesOfEachKind)
{
    using M = CDeviceAbilityMgr;
    constexpr unsigned kLast = 2500;
    EXPECT_EQ(TrueFor(&M::IsStorageServer, kLast), "202-203");
    EXPECT_EQ(TrueFor(&M::IsDecoderDevice, kLast), "4 20 27-29 201 701-704 706 708-750");
    EXPECT_EQ(TrueFor(&M::IsTranscoderDevice, kLast), "707");
    EXPECT_EQ(TrueFor(&M::IsScreenController, kLast), "501");
    EXPECT_EQ(TrueFor(&M::IsAlarmDevice, kLast), "121 141-149 153 601 606-700");
    EXPECT_EQ(TrueFor(&M::IsMatrixDev, kLast), "100 103 122-124 126-129 135 141 161 301-500");
    EXPECT_EQ(TrueFor(&M::IsMatrixDecDev, kLast), "102 130-133 309-313 335 403-405");
    EXPECT_EQ(TrueFor(&M::IsOtherDevice, kLast), "501-600 751-1000");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomInDoorDevice, kLast), "602");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomManagerDevice, kLast), "604");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomDoorStationDevice, kLast), "603 605");
    EXPECT_EQ(TrueFor(&M::IsEncodeDeviceSupportVideoWall, kLast), "2213 2232 2237");
    EXPECT_EQ(TrueFor(&M::IsAccessControlDevice, kLast), "850-899");
    EXPECT_EQ(TrueFor(&M::IsLadderControlDevice, kLast), "864");
    // Asks for the types that are not encoders: those of the decoder, alarm, matrix, storage,
    // screen and access control lists above, plus 602 and 707. 502-600 and 603-605 are not among
    // them, so a type can be an encoder and of another kind at once.
    EXPECT_EQ(TrueFor(&M::IsEncodeDevice, kLast, false),
              "4 20 27-29 100 103 121-124 126-129 135 141-149 153 161 201-203 301-501 601-602 606-704 706-750 850-899");
}

TEST(Classifier, KnowsTheDiscoveryCodesOfEachKind)
{
    using M = CDeviceAbilityMgr;
    // The larger bound lies past D0EFF, the end of the access control codes, and the shorter one
    // past 109FF, the end of the alarm codes.
    constexpr unsigned kLast = 0xD1000, kLastShort = 0x11000;
    EXPECT_EQ(TrueFor(&M::IsStorageServerKOVA, kLastShort), "1 9F00");
    EXPECT_EQ(TrueFor(&M::IsDecoderDeviceKOVA, kLast), "2D B6 1B6 4900-49FF 5900-59FF 6000-600F 9E00-9EFF 60010-6001F");
    EXPECT_EQ(TrueFor(&M::IsAlarmDeviceKOVA, kLastShort), "A000-A020 E400-EBFF 10400-109FF");
    EXPECT_EQ(TrueFor(&M::IsAccessControlDeviceKOVA, kLast), "D0000-D0EFF");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomDevice, kLastShort), "E000-E3FF");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomDoorStationDeviceKOVA, kLastShort),
              "E001 E010-E02F E040-E04F E060-E07F E100-E17F E200-E27F E300-E37F");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomInDoorDeviceKOVA, kLastShort),
              "E000 E002-E00F E030-E03F E050-E05F E080-E0FF E180-E1FF E280-E2FF E380-E3FF");
    EXPECT_EQ(TrueFor(&M::IsVideoIntercomManagerDeviceKOVA, kLastShort), "");
    EXPECT_EQ(TrueFor(&M::IsEncodeDeviceKOVA, kLast, false),
              "1 2D A2-A7 B6 1B6 227-22B 4900-49FF 5900-59FF 5A11 6000-6FFF 8000-8FFF 9E00-9F00 A000-A020 E000-EBFF "
              "FFFF 10400-109FF 40000-4FFFF 60000-6001F D0000-D0EFF");

    // E001 is in the door station list and E3FF in the indoor list, hence 15 and 16. 60005 is no
    // encoder and in no other list, so it gives -1, while FFFFFFFF, above each listed range, gives
    // the encoders' 0.
    const std::pair<unsigned, int> categories[] = {{0, 0},       {0x1, 2},      {0xE001, 15},
                                                   {0xE3FF, 16}, {0xE400, 101}, {0xD0EFF, 102},
                                                   {0x60015, 1}, {0x60005, -1}, {0xFFFFFFFF, 0}};
    for (const auto& [code, category] : categories)
        EXPECT_EQ(Types().KovaDeviceTypeToDeviceCategory(code), category) << code;
}

TEST(Classifier, MapsClassAndTypeToACategory)
{
    // Each row runs several classes against one type. Class 65534 gives 0 for type 5 and 101 for
    // type 153, so there the type decides. 0x10000 + 603 counts as 603, as only the low 16 bits
    // matter: 66139 - 65536 = 603.
    const struct {
        std::vector<int> classes;
        int type;
        int category;
    } cases[] = {
        {{1, 200, 451, 650, 272, 273, 701, 65534}, 5, 0},
        {{1, 701, 201, 250}, 202, 2},
        {{253}, 0, 1},
        {{257, 301, 350, 65534}, 153, 101},
        {{258}, 0, 103},
        {{351, 400}, 0, 102},
        {{401, 450}, 0x10000 + 603, 15},
        {{401}, 602, 16},
        {{450}, 604, 14},
        {{-1, 0, 251, 252, 254, 256, 259, 271, 274, 300, 401, 651, 700, 702, 65535}, 1, -1},
    };
    for (const auto& [classes, type, category] : cases) {
        for (const int deviceClass : classes)
            EXPECT_EQ(Types().DeviceClassAndTypeToDeviceCategory(deviceClass, type), category) << deviceClass;
    }
}

TEST(Classifier, LogsEachTestThatRuns)
{
    const auto line = [](const std::string& test, int type, int answer) {
        return "INFO [pel]: [CDeviceAbilityMgr::" + test + "] nDeviceType : [" + std::to_string(type) +
               "] ; return : [" + std::to_string(answer) + "]";
    };
    // Take hands over the lines so far and empties the capture, so each expected list holds only
    // the calls since the Take before.
    LogCapture log;
    Types().IsEncodeDevice(0);
    Types().IsOtherDevice(65535);
    EXPECT_THAT(log.Take(), ElementsAre(line("IsDecoderDevice", 0, 0), line("IsAlarmDevice", 0, 0),
                                        line("IsMatrixDev", 0, 0), line("IsStorageServer", 0, 0),
                                        line("IsScreenController", 0, 0), line("IsAccessControlDevice", 0, 0),
                                        line("IsEncodeDevice", 0, 1), line("IsOtherDevice", 65535, 0)));
    // 602 is answered 0 although the four tests logged ahead of it also gave 0, and the alarm and
    // access control tests write no line. For type 0 both do.
    Types().IsEncodeDevice(602);
    EXPECT_THAT(log.Take(), ElementsAre(line("IsDecoderDevice", 602, 0), line("IsMatrixDev", 602, 0),
                                        line("IsStorageServer", 602, 0), line("IsScreenController", 602, 0),
                                        line("IsEncodeDevice", 602, 0)));

    // The mapping adds one line of its own for each call and none from the type tests. Class 65534
    // is printed by name, 401 as a number.
    Types().DeviceClassAndTypeToDeviceCategory(401, 1);
    Types().DeviceClassAndTypeToDeviceCategory(65534, 7);
    const std::string start = "INFO [pel]: [CDeviceAbilityMgr::DeviceClassAndTypeToDeviceCategory] ";
    EXPECT_THAT(log.Take(), ElementsAre(start + "NoneDevice. DeviceClass : [401] ; DeviceType : [1]",
                                        start + "EncodeDevice. DeviceClass : [DEV_CLASS_DEFAULT] ; DeviceType : [7]"));
}

TEST(Classifier, EachLineNamesTheTestThatWroteIt)
{
    LogCapture log;
    Types().IsEncodeDevice(0);
    Types().IsOtherDevice(0);
    const Texts lines = log.TakeLocated();
    const std::string tests[] = {"IsDecoderDevice",    "IsAlarmDevice",         "IsMatrixDev",    "IsStorageServer",
                                 "IsScreenController", "IsAccessControlDevice", "IsEncodeDevice", "IsOtherDevice"};
    // Ends the test on a wrong count, since the loop reads tests[i] for each line and would run
    // past the array.
    ASSERT_EQ(lines.size(), std::size(tests));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_THAT(lines[i], testing::MatchesRegex("INFO \\[pel\\]: \\[CDeviceAbilityMgr::" + tests[i] +
                                                    "\\] .* @ DeviceAblityMgr.cpp:[0-9]+ " + tests[i]));
}

} // namespace
