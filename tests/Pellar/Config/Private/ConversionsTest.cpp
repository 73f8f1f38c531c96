#include <Pellar/DeviceManagement/Config/Private/Conversions.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>

#include <gmock/gmock.h>

#include <locale>

namespace {

using namespace pel;
using testing::ElementsAre;

TEST(Conversions, ReadTheNumberAtTheStartOrGiveZero)
{
    const struct {
        const char* text;
        int asInt;
        unsigned asUInt;
    } cases[] = {
        {"12", 12, 12},
        {" \t\n\v\f\r-7", -7, 4294967289},
        {"+5", 5, 5},
        {"010", 10, 10},
        {"12abc", 12, 12},
        {"1.5", 1, 1},
        {" +01x", 1, 1},
        {"0x1A", 0, 0},
        {"true", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+-1", 0, 0},
        {"- 1", 0, 0},
        {"-0", 0, 0},
        {"-1", -1, 4294967295},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 0, 2147483648},
        {"-2147483648", -2147483647 - 1, 2147483648},
        {"-2147483649", 0, 2147483647},
        {"4294967295", 0, 4294967295},
        {"-4294967295", 0, 1},
        {"4294967297", 0, 0},
        {"18446744073709551617", 0, 0},
    };
    for (const auto& [text, asInt, asUInt] : cases) {
        EXPECT_EQ(StringToInt(text), asInt) << text;
        EXPECT_EQ(StringToUInt(text), asUInt) << text;
        EXPECT_EQ(StringToBool(text), asInt == 1) << text;
    }
}

TEST(Conversions, IgnoreTheGlobalLocale)
{
    struct Grouping : std::numpunct<char> {
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale usual = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    EXPECT_EQ(IntToString(-1234567), "-1234567");
    EXPECT_EQ(UIntToString(4294967295), "4294967295");
    EXPECT_EQ(StringToInt("1,234"), 1);
    std::locale::global(usual);
}

TEST(Conversions, SplitAtCommasAndSkipEmptyPieces)
{
    std::vector<int> numbers{9};
    SplitIntList(numbers, ", 4, x ,,6,");
    EXPECT_THAT(numbers, ElementsAre(4, 0, 6));

    std::vector<std::string> words{"old"};
    SplitString(words, "a, b c,, ,d,");
    EXPECT_THAT(words, ElementsAre("a", "b", "", "d"));
}

} // namespace
