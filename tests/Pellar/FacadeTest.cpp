#include <Support/SiteTest.h>

#include <Pellar/Pellar.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace pel;
using namespace std::chrono_literals;

class Facade : public SiteTest {
protected:
    ~Facade() override { PellarUnInit(); }
};

TEST_F(Facade, StartsAndStopsTheGatewayOnce)
{
    EXPECT_FALSE(PellarUnInit());
    EXPECT_TRUE(PellarInit({1, 20, -30}));
    EXPECT_FALSE(PellarInit({}));
    EXPECT_TRUE(PellarUnInit());
    EXPECT_FALSE(PellarUnInit());
    EXPECT_THAT(Calls(),
                ElementsAre("VXR_Init 1 20 -30", "VXR_SetEventCallBack install", "VXR_SetRawEventCallBack install",
                            "VXR_SetEventCallBack remove", "VXR_SetRawEventCallBack remove", "VXR_UnInit"));
}

TEST_F(Facade, MapsTheHostsModeToTheGateways)
{
    for (const int mode : {-5, 0, 1, 2, 7}) {
        EXPECT_TRUE(PellarInit({mode, 0, 0}));
        PellarUnInit();
    }
    EXPECT_THAT(Sent({"VXR_Init"}), ElementsAre("0 0 0", "2 0 0", "1 0 0", "2 0 0", "2 0 0"));
}

TEST_F(Facade, AGatewayThatDoesNotStartFailsTheInitAndMayBeTriedAgain)
{
    site.Fail({"VXR_Init"}, 77);
    EXPECT_FALSE(PellarInit({}));
    EXPECT_EQ(PairOf(Groundel::Error::GetLastError()), ErrorPair(Simulator::kGatewayModule, 77));
    EXPECT_THAT(log.Take(), ElementsAre("ERROR pel: Failed to VXR_Init, error code: 5-77"));
    EXPECT_THAT(log.LastLocation(), testing::MatchesRegex("ConfigManager.cpp:[0-9]+ Init"));
    EXPECT_FALSE(PellarUnInit());
    EXPECT_THAT(Calls(), ElementsAre("VXR_Init 2 0 0"));

    site.ClearFaults();
    EXPECT_TRUE(PellarInit({}));
}

TEST_F(Facade, ACallbackThatCannotBeInstalledIsOnlyLogged)
{
    site.Fail({"VXR_SetEventCallBack"}, 1);
    site.Fail({"VXR_SetRawEventCallBack"}, 1);
    EXPECT_TRUE(PellarInit({}));
    EXPECT_THAT(log.Take(), ElementsAre("DEBUG pel: Failed to VXR_SetEventCallBack, error code: -1",
                                        "DEBUG pel: Failed to VXR_SetRawEventCallBack, error code: -1"));
}

template <char Name>
void NoteAlarm(long command, void* alarmer, char* info, unsigned long length, void* user)
{
    static_cast<Texts*>(user)->push_back(Name + std::to_string(command) + static_cast<const char*>(alarmer) +
                                         std::string(info, length));
}

TEST_F(Facade, RawAlarmsReachEachCallbackAtOnceInTheOrderOfTheirAddresses)
{
    Texts seen, ignored;
    char alarmer[] = "@";
    const auto raise = [&](long command) {
        site.RaiseAlarm(command, alarmer, "zone");
        site.WaitForDelivery();
        return std::exchange(seen, {});
    };
    const AlarmCallBack a = NoteAlarm<'a'>, b = NoteAlarm<'b'>;
    const bool aFirst = std::less<>()(a, b);

    ASSERT_TRUE(PellarInit({}));
    RegisterAlarmCallBack(nullptr, &seen);
    RegisterAlarmCallBack(aFirst ? b : a, &seen);
    RegisterAlarmCallBack(aFirst ? a : b, &seen);
    RegisterAlarmCallBack(a, &ignored);
    EXPECT_EQ(raise(1), (aFirst ? Texts{"a1@zone", "b1@zone"} : Texts{"b1@zone", "a1@zone"}));

    UnRegisterAlarmCallBack(a);
    UnRegisterAlarmCallBack(a);
    EXPECT_THAT(raise(2), ElementsAre("b2@zone"));

    PellarUnInit();
    EXPECT_THAT(raise(3), IsEmpty());
    EXPECT_THAT(ignored, IsEmpty());
    UnRegisterAlarmCallBack(b);
}

/// Holds the alarm of command 1 until it is let go, and counts the others.
struct Holder {
    std::promise<void> entered;
    std::shared_future<void> released;
    std::atomic<int> others{0};
};

void HoldFirstAlarm(long command, void*, char*, unsigned long, void* user)
{
    auto& holder = *static_cast<Holder*>(user);
    if (command == 1) {
        holder.entered.set_value();
        holder.released.wait_for(10s);
    } else {
        ++holder.others;
    }
}

/// Alarms as they come, from any thread.
class Notes {
public:
    static void Take(long command, void* alarmer, char* info, unsigned long length, void* user)
    {
        auto& notes = *static_cast<Notes*>(user);
        const std::lock_guard lock(notes.mutex);
        notes.texts.push_back(std::to_string(command) + static_cast<const char*>(alarmer) + std::string(info, length));
        notes.changed.notify_all();
    }

    /// What has come once `count` alarms have, or 10 s have passed.
    Texts WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 10s, [&] { return texts.size() >= count; });
        return texts;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    Texts texts;
};

// What the header says of a change: a registration waits for no callback, and a removal only for the calls of the
// callback that it removes, which begins none from the start of the removal.
TEST_F(Facade, ARemovalWaitsOnlyForTheCallbackThatItRemoves)
{
    std::promise<void> release;
    Holder holder{{}, release.get_future().share()};
    Notes notes;
    char alarmer[] = "@";
    ASSERT_TRUE(PellarInit({}));
    RegisterAlarmCallBack(HoldFirstAlarm, &holder);
    site.RaiseAlarm(1, alarmer, "slow");
    EXPECT_EQ(holder.entered.get_future().wait_for(10s), std::future_status::ready);

    auto registered = std::async(std::launch::async, [&] { RegisterAlarmCallBack(Notes::Take, &notes); });
    EXPECT_EQ(registered.wait_for(10s), std::future_status::ready);
    site.RaiseAlarm(2, alarmer, "next");
    EXPECT_THAT(notes.WaitFor(1), ElementsAre("2@next"));

    auto removed = std::async(std::launch::async, [] { UnRegisterAlarmCallBack(HoldFirstAlarm); });
    EXPECT_EQ(removed.wait_for(200ms), std::future_status::timeout);
    site.RaiseAlarm(3, alarmer, "meanwhile");
    EXPECT_THAT(notes.WaitFor(2), ElementsAre("2@next", "3@meanwhile"));
    release.set_value();
    removed.get();
    site.RaiseAlarm(4, alarmer, "after");
    site.WaitForDelivery();
    EXPECT_THAT(notes.WaitFor(3), ElementsAre("2@next", "3@meanwhile", "4@after"));
    EXPECT_EQ(holder.others, 1);
    UnRegisterAlarmCallBack(Notes::Take);
}

// What a thread sanitizer sees. log4cxx makes its levels on first use, and a sanitizer that cannot look inside log4cxx
// takes threads that log for the first time at once for a race, unless the library has made them ready.
TEST_F(Facade, ThreadsThatLogForTheFirstTimeAtOnceRaceForNothing)
{
    constexpr int kThreads = 8;
    ASSERT_TRUE(PellarInit({}));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            while (!go)
                std::this_thread::yield();
            tessera::LoginParam login;
            login.loginMode = 1; // No login mode: refused before anything is sent.
            OrvanDeviceLoginData device;
            EXPECT_FALSE(OrvanDeviceLoginData::RequestLoginData(device, login, "device " + std::to_string(thread)));
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    const Texts lines = log.Take();
    EXPECT_EQ(lines.size(), std::size_t{kThreads});
    EXPECT_THAT(lines, testing::Each(StartsWith("ERROR [pel]: Failed to MakeVXRConnectURLString")));
}

TEST_F(Facade, KeepsValuesForTheHost)
{
    EXPECT_STREQ(PellarLibVersion(), "1.0.0.0");

    EXPECT_EQ(GetQvDomainParams().domainText, "");
    SetQvDomainParams({"north"});
    SetQvDomainParams(GetQvDomainParams());
    EXPECT_EQ(GetQvDomainParams().domainText, "north");

    AlarmCallBack callback = NoteAlarm<'a'>;
    void* user = this;
    GetStrovexAlarmCallBack(callback, user);
    EXPECT_EQ(callback, nullptr);
    EXPECT_EQ(user, nullptr);
    SetStrovexAlarmCallBack(NoteAlarm<'b'>, this);
    GetStrovexAlarmCallBack(callback, user);
    EXPECT_EQ(callback, &NoteAlarm<'b'>);
    EXPECT_EQ(user, this);
}

} // namespace
