#include <Pellar/DeviceManagement/Config/Private/Masking.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Every password here is made of the letters Q, Z and J, which nothing else in these replies holds, and of marks. A
// change inside a key word may make it another key, and so may a cut before its end, so those are left out.
TEST(Masking, NoSingleChangeToAReplyShowsAPassword)
{
    // Password items with their attributes in either order, keys padded with blanks or a line feed, in another case
    // or spelled with a reference, values that hold marks or go without quotes; and an item with an end of a comment
    // and of a CDATA section in a value, which a change may open.
    const Texts items = {
        R"(<devparam id="1" cfgKey="pwForce" cfgValue="QZ=J/Q" optValue="JQ" option=""/>)",
        R"(<devparam option='' optValue='ZJ' cfgValue='Q>Z' cfgKey=' Passwd_3' id='2'/>)",
        "<devparam cfgValue=\"JZ\" cfgKey=\"pwUnlock\n\"/>",
        R"(<devparam id="4" cfgKey="doorName" cfgValue="--> ]]>" optValue=""/>)",
        "<devparam cfgKey=\"\tpwSuper\" optValue=\"\" cfgValue=\"Z Q\"/>",
        "<devparam cfgValue=QZ/JQ cfgKey=Passwd_7 optValue=Z>Q/>",
        R"(<devparam cfgKey="p&#119;Unlock" cfgValue="Z&gt;&#81;" optValue="Q'Z"/>)",
        R"(<devparam cfgValue="Q&apos; a=&apos;Z" cfgKey="PWFORCE"><![CDATA[x]]></devparam>)",
    };
    const Texts keyWords = {"pwForce", "Passwd_3", "pwUnlock", "pwSuper", "Passwd_7", "p&#119;Unlock", "PWFORCE"};
    const std::pair<std::string, std::string> envelopes[] = {
        {R"(<?xml version="1.0" encoding="GBK"?><table><head version="1.0" charset="gbk"/><data>)", "</data></table>"},
        {"<table><list>", "</list></table>"},
    };
    const Texts flips = {"<", ">", "/", "=", "\"", "'", " ", "&", ";", "?", "!", "-", "]", "\n"};
    const Texts insertions = {"<",     ">",  "/>", "\"/>", "'/>", "=",    "=\"",       "\"",
                              "\"\"",  "'",  " ",  "-->",  "]]>", "<!--", "<![CDATA[", "&#",
                              "&amp;", "</", "<?", "<!",   "?>",  "<x ",  "<x>"};

    std::size_t replies = 0, leaking = 0;
    Texts leaks;
    const auto mask = [&](const std::string& reply) {
        ++replies;
        if (pel::MaskPasswords(reply).find_first_of("QZJ") == std::string::npos)
            return;
        if (++leaking <= 3)
            leaks.push_back(reply);
    };
    for (const auto& [head, tail] : envelopes) {
        for (const bool reversed : {false, true}) {
            std::string body;
            for (std::size_t i = 0; i < items.size(); ++i)
                body += items[reversed ? items.size() - 1 - i : i];
            const std::string reply = head + body + tail;
            std::vector<bool> inKeyWord(reply.size() + 1, false);
            std::vector<std::size_t> keyWordEnd(reply.size() + 1, 0);
            for (const std::string& word : keyWords) {
                const std::size_t at = reply.find(word), item = reply.rfind('<', at);
                std::fill(inKeyWord.begin() + at, inKeyWord.begin() + at + word.size(), true);
                std::fill(keyWordEnd.begin() + item, keyWordEnd.begin() + reply.find('<', at), at + word.size());
            }
            for (std::size_t at = 0; at <= reply.size(); ++at) {
                if (at >= keyWordEnd[at])
                    mask(reply.substr(0, at));
                if (!inKeyWord[at] || (at > 0 && !inKeyWord[at - 1])) {
                    for (const std::string& mark : insertions)
                        mask(std::string(reply).insert(at, mark));
                }
                if (at == reply.size() || inKeyWord[at])
                    continue;
                mask(std::string(reply).erase(at, 1));
                for (const std::string& mark : flips)
                    mask(std::string(reply).replace(at, 1, mark));
            }
        }
    }
    EXPECT_GT(replies, 50'000U) << replies;
    EXPECT_THAT(leaks, testing::IsEmpty()) << leaking << " of " << replies << " replies leaked";
}

} // namespace
