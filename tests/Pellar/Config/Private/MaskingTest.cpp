#include <Pellar/DeviceManagement/Config/Private/Masking.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The masking runs on one thread, where TSan finds nothing and makes it many times slower.
#if defined(__SANITIZE_THREAD__)
constexpr int kRandomRounds = 2'500;
#else
constexpr int kRandomRounds = 25'000;
#endif

// Every password here is made of the letters Q, Z and J, which nothing else in these replies holds, and of marks; a
// third of them are written unescaped, as some devices write them. A change inside a key word may make it another
// key, and so may a cut before its end, so those are left out. Each reply of the first rounds is one change away from
// its item list, and each of the random rounds two or three, one of them a cut in a third of them.
TEST(Masking, NoChangesToAReplyShowAPassword)
{
    // Password items with their attributes in either order, keys padded with blanks or a line feed, in another case
    // or spelled with a reference, values that hold marks or go without quotes, values with a raw "<", ">" or "&";
    // and an item with an end of a comment and of a CDATA section in a value, which a change may open.
    const Texts items = {
        R"(<devparam id="1" cfgKey="pwForce" cfgValue="QZ=J/Q" optValue="JQ" option=""/>)",
        R"(<devparam option='' optValue='ZJ' cfgValue='Q>Z' cfgKey=' Passwd_3' id='2'/>)",
        "<devparam cfgValue=\"JZ\" cfgKey=\"pwUnlock\n\"/>",
        R"(<devparam id="4" cfgKey="doorName" cfgValue="--> ]]>" optValue=""/>)",
        "<devparam cfgKey=\"\tpwSuper\" optValue=\"\" cfgValue=\"Z Q\"/>",
        "<devparam cfgValue=QZ/JQ cfgKey=Passwd_7 optValue=Z>Q/>",
        R"(<devparam cfgKey="p&#119;Unlock" cfgValue="Z&gt;&#81;" optValue="Q'Z"/>)",
        R"(<devparam cfgValue="Q&apos; a=&apos;Z" cfgKey="PWFORCE"><![CDATA[x]]></devparam>)",
        R"(<devparam cfgKey="pwSuper" cfgValue="Q<Z>J<QZ>J" optValue="Z<J"/>)",
        R"(<devparam cfgValue='J</Q>' cfgKey='Passwd_12'/>)",
        R"(<devparam cfgValue="Q&Z" optValue="<devparam cfgKey=Q>" cfgKey="pwForce">Z<J</devparam>)",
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
    // The words of the door's set document are the library's own, and may show.
    pel::AddOwnWords(R"(<table><head version="1.0" charset="gbk"/><params configCmd="2001"/><data>)"
                     R"(<devparam id="1" cfgKey="doorName" cfgValue="" optValue="" option=""/></data></table>)");

    std::size_t replies = 0, leaking = 0;
    Texts leaks;
    const auto mask = [&](const std::string& reply) {
        ++replies;
        if (pel::MaskPasswords(reply).find_first_of("QZJ") == std::string::npos)
            return;
        if (++leaking <= 3)
            leaks.push_back(reply);
    };
    std::mt19937 random(31);
    for (const auto& [head, tail] : envelopes) {
        for (const bool reversed : {false, true}) {
            std::string reply = head;
            std::vector<bool> inKeyWord(head.size(), false), mayCut(head.size(), true);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string& item = items[reversed ? items.size() - 1 - i : i];
                std::vector<bool> inWord(item.size(), false);
                std::size_t keyEnd = 0;
                for (const std::string& word : keyWords) {
                    for (std::size_t at = item.find(word); at != std::string::npos; at = item.find(word, at + 1)) {
                        std::fill(inWord.begin() + at, inWord.begin() + at + word.size(), true);
                        keyEnd = std::max(keyEnd, at + word.size());
                    }
                }
                reply += item;
                inKeyWord.insert(inKeyWord.end(), inWord.begin(), inWord.end());
                mayCut.insert(mayCut.end(), keyEnd, false);
                mayCut.insert(mayCut.end(), item.size() - keyEnd, true);
            }
            reply += tail;
            inKeyWord.resize(reply.size() + 1, false);
            mayCut.resize(reply.size() + 1, true);
            const auto changed = [&](std::string text, std::size_t at, std::size_t kind) {
                if (kind < insertions.size())
                    return text.insert(at, insertions[kind]);
                if (kind == insertions.size())
                    return text.erase(at, 1);
                return text.replace(at, 1, flips[kind - insertions.size() - 1]);
            };
            const std::size_t kinds = insertions.size() + 1 + flips.size();
            const auto mayChange = [&](const std::string& text, std::size_t at, std::size_t kind) {
                return kind < insertions.size() ? !inKeyWord[at] || (at > 0 && !inKeyWord[at - 1])
                                                : at < text.size() && !inKeyWord[at];
            };

            for (std::size_t at = 0; at <= reply.size(); ++at) {
                if (mayCut[at])
                    mask(reply.substr(0, at));
                for (std::size_t kind = 0; kind < kinds; ++kind) {
                    if (mayChange(reply, at, kind))
                        mask(changed(reply, at, kind));
                }
            }
            // The changes are made from the back, so that each stands where it was chosen, behind a cut if any.
            for (int round = 0; round < kRandomRounds; ++round) {
                std::size_t end = reply.size();
                if (random() % 3 == 0) {
                    do
                        end = random() % reply.size();
                    while (!mayCut[end]);
                }
                std::string text = reply.substr(0, end);
                std::vector<std::size_t> places;
                for (auto count = 2 + random() % 2; count > 0; --count)
                    places.push_back(random() % (text.size() + 1));
                std::sort(places.rbegin(), places.rend());
                for (const std::size_t at : places) {
                    const std::size_t kind = random() % kinds;
                    if (mayChange(text, at, kind))
                        text = changed(text, at, kind);
                }
                mask(text);
            }
        }
    }
    EXPECT_GT(replies, 100'000U + 4U * kRandomRounds) << replies;
    EXPECT_THAT(leaks, testing::IsEmpty()) << leaking << " of " << replies << " replies leaked";
}

} // namespace
