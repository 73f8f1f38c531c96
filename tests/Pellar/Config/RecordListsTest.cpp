/*
 * Drives the config classes that read a list of numbered records, with replies made from a map of
 * keys and values. ExpectList holds the checks they share: the request sent, the place where a
 * record lands, a total out of range, a negative one, stale values and an empty write. Each test
 * names a class, its total and list members and its keys, and most add what is special to that
 * class. The order inside ExpectList matters, since later reads look for what earlier ones left.
 */
#include <Support/ConfigTest.h>
#include <Support/Elements.h>

namespace {

using namespace pel;

class RecordLists : public ConfigTest {
protected:
    /// Reads record 10 of eleven, each of whose `keys` holds its own position from 1, into a list that holds one
    /// record already. `show` gives a record's fields in the order of the keys.
    template <class Class, class Params, class Record, class ShowRecord>
    void ExpectList(const std::string& request, const std::string& totalKey, int Params::*total,
                    std::vector<Record> Params::*list, const std::string& keys, const ShowRecord& show,
                    std::size_t kept = 1)
    {
        Simulator::Values reply{{totalKey, "11"}};
        std::string expected;
        int position = 0;
        for (const std::string& key : WordsOf(keys)) {
            // Records count from 1, so "_0" belongs to none of them and "99" must not turn up in
            // the list.
            reply[key + "_0"] = "99";
            // With the keys "id type ip", record 10 gets 1, 2 and 3, and `expected` becomes
            // "1|2|3".
            reply[key + "_10"] = std::to_string(++position);
            expected += (expected.empty() ? "" : "|") + std::to_string(position);
        }

        Params params;
        (params.*list).resize(1);
        ASSERT_TRUE(Read<Class>(params, reply));
        EXPECT_EQ(LastGet(), request);
        EXPECT_EQ(params.*total, 11);
        ASSERT_EQ((params.*list).size(), kept + 11);
        // With one record kept, record 10 stands at index 1 + 9 = 10; the others must look like a
        // fresh Record, the kept one included.
        for (std::size_t i = 0; i < kept + 11; ++i)
            EXPECT_EQ(show((params.*list)[i]), i == kept + 9 ? expected : show(Record{})) << i;

        // An absurd total fails the read and changes nothing.
        EXPECT_FALSE(Read<Class>(params, {{totalKey, "65536"}}));
        EXPECT_THAT(log.Take(), ElementsAre(HasSubstr("Rsp [<?xml")));
        EXPECT_EQ(params.*total, 11);
        EXPECT_EQ((params.*list).size(), kept + 11);

        params = {};
        // A negative total is handed on as it came and counts as no records.
        ASSERT_TRUE(Read<Class>(params, {{totalKey, "-3"}}));
        EXPECT_EQ(params.*total, -3);
        EXPECT_THAT(params.*list, IsEmpty());

        // No record lingers from the first reply.
        ASSERT_TRUE(Read<Class>(params, {{totalKey, "10"}}));
        // Record 10 had values in the first reply and has none in this one, so it must come out
        // blank.
        EXPECT_EQ(show((params.*list).at(9)), show(Record{}));

        // By now the list holds ten records, and still no item stands before the closing tags.
        EXPECT_EQ(Written<Class>(params), "</data></table>");
    }
};

TEST_F(RecordLists, AntiPassbackPath)
{
    using P = AntiPathInfoParmeters;
    ExpectList<CAntiPathInfoConfig>(kStandalone + EmptyDataGet(4205), "Total", &P::Total, &P::antiPathList,
                                    "ReaderId FollowReaderIds",
                                    [](const AntiPath& r) { return Joined(r.ReaderId, r.FollowReaderIds); });
    P path;
    ASSERT_TRUE(Read<CAntiPathInfoConfig>(path, {{"Enable", "1"}, {"FirstReaderId", "3"}}));
    EXPECT_EQ(Joined(path.Enable, path.FirstReaderId, path.Total), "1|3|0");
}

TEST_F(RecordLists, Interlocks)
{
    using P = MultiDoorLockParmeters;
    ExpectList<CMultiDoorLockConfig>(kStandalone + EmptyDataGet(4206), "Total", &P::Total, &P::multiDoorLockList,
                                     "MultiDoorLock", [](const MultiDoorLock& r) { return r.Value; });
    P interlocks;
    ASSERT_TRUE(Read<CMultiDoorLockConfig>(interlocks, {{"Enable", "2"}}));
    EXPECT_EQ(interlocks.Enable, 2);
}

TEST_F(RecordLists, PhoneControl)
{
    using P = PhoneControlParameters;
    ExpectList<CPhoneControlConfig>(kStandalone + EmptyDataGet(4207), "Total", &P::Total, &P::phoneControlList,
                                    "PhoneNo OpenDoors CloseDoors NormalOpens NormalCloses ArmAlarmIns DisarmAlarmIns",
                                    [](const PhoneControl& r) {
                                        return Joined(r.PhoneNo, r.OpenDoors, r.CloseDoors, r.NormalOpens,
                                                      r.NormalCloses, r.ArmAlarmIns, r.DisarmAlarmIns);
                                    });
}

TEST_F(RecordLists, CardPasswords)
{
    using P = CardPwdParameters;
    ExpectList<CCardPwdConfig>(kStandalone + EmptyDataGet(4208), "Total", &P::Total, &P::cardPwdList,
                               "IsValid CardNo Passwd",
                               [](const CardPwd& r) { return Joined(r.IsValid, r.CardNo, r.Passwd); });
    P passwords;
    // The total fails this read, so the reply is logged, and the card's password must be masked in
    // that line.
    EXPECT_FALSE(Read<CCardPwdConfig>(passwords, {{"Total", "2147483647"}, {"Passwd_1", "4711"}}));
    EXPECT_THAT(log.Take(), ElementsAre(HasSubstr(R"(cfgKey="Passwd_1" cfgValue="******")")));
}

TEST_F(RecordLists, Cards)
{
    using P = CardParametes;
    ExpectList<CAllCardParameters>(kStandalone + EmptyDataGet(4209), "Total", &P::Total, &P::cardParamList,
                                   "CardNo BeginTime EndTime",
                                   [](const CardParam& r) { return Joined(r.CardNo, r.BeginTime, r.EndTime); });
    P cards;
    // 65535 is the largest total that passes; ExpectList shows 65536 failing.
    ASSERT_TRUE(Read<CAllCardParameters>(cards, {{"Total", "65535"}}));
    EXPECT_EQ(cards.cardParamList.size(), 65535U);
}

TEST_F(RecordLists, ArmingRecordsReplaceTheCallers)
{
    using P = ArmStatusParameters;
    // With `kept` 0 the record that the caller's list held is dropped, so the list ends up with 11
    // records and record 10 stands at index 9.
    ExpectList<CArmStatusParamsConfig>(
        kGbk + PlainGet(4212), "total", &P::total, &P::armInfoList, "id type ip",
        [](const ArmInfoParameters& r) { return Joined(r.id, r.type, r.ip); }, 0);
}

} // namespace
