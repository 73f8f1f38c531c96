#include <Support/SiteTest.h>

#include <Groundel/Error.h>
#include <Groundel/Log.h>
#include <Groundel/MessageLoop.h>
#include <Groundel/Utilities.h>
#include <KRT/KRT.h>

#include <log4cxx/basicconfigurator.h>
#include <log4cxx/logger.h>

#include <filesystem>
#include <future>
#include <thread>

namespace {

using namespace Groundel;

details::CLog& Log()
{
    return CSingleton<details::CLog>::Instance();
}

TEST(Singleton, ThreadsThatRaceForTheFirstCallShareOneFinishedObject)
{
    static std::atomic<int> constructions{0};
    struct Slow {
        Slow()
        {
            ++constructions;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        }
        bool finished = false;
    };

    std::vector<std::future<Slow*>> callers(8);
    for (auto& caller : callers) {
        caller = std::async(std::launch::async, [] {
            Slow& object = CSingleton<Slow>::Instance();
            return object.finished ? &object : nullptr;
        });
    }
    for (auto& caller : callers)
        EXPECT_EQ(caller.get(), &CSingleton<Slow>::Instance());
    EXPECT_EQ(constructions, 1);
}

TEST(Singleton, TriesAgainAfterAConstructorThrew)
{
    static int attempts = 0;
    struct Flaky {
        Flaky()
        {
            if (++attempts == 1)
                throw std::runtime_error("not yet");
        }
    };

    EXPECT_THROW(CSingleton<Flaky>::Instance(), std::runtime_error);
    EXPECT_EQ(&CSingleton<Flaky>::Instance(), &CSingleton<Flaky>::Instance());
    EXPECT_EQ(attempts, 2);
}

TEST(MessageLoop, StopRunsWhatWasPostedInOrderAndRefusesMore)
{
    struct Append : CTask {
        Append(std::string& text, char letter) : text(text), letter(letter) {}
        void Run() override { text += letter; }
        std::string& text;
        char letter;
    };

    std::string text;
    CMessageLoopWorkThread loop;
    ASSERT_TRUE(loop.Start());
    EXPECT_FALSE(loop.Start());
    for (const char letter : std::string("posted"))
        EXPECT_TRUE(loop.PostTask(new Append(text, letter)));
    loop.Stop();
    EXPECT_FALSE(loop.PostTask(new Append(text, '!')));
    EXPECT_EQ(text, "posted");
}

TEST(LastError, BelongsToItsThread)
{
    Error::SetLastError({1, 2});
    std::thread([] {
        EXPECT_EQ(PairOf(Error::GetLastError()), ErrorPair(0, 0));
        Error::SetLastError({3, 4});
    }).join();
    EXPECT_EQ(PairOf(Error::GetLastError()), ErrorPair(1, 2));
}

TEST(Log, UnconfiguredWritesWarnAndAboveToStandardError)
{
    testing::internal::CaptureStderr();
    Log().Info("site", "routine", LOG4CXX_LOCATION);
    Log().Warn("site", "odd", LOG4CXX_LOCATION);
    Log().Fatal("site", "broken", LOG4CXX_LOCATION);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARN site - odd\nFATAL site - broken\n");
}

TEST(Log, ObeysTheHostsLevelsAndKeepsBytesThatAreNoUtf8)
{
    LogCapture log;
    log4cxx::Logger::getLogger("quiet")->setLevel(log4cxx::Level::getError());
    EXPECT_FALSE(Log().IsEnabled(details::CLog::Level::Warn, "quiet"));
    Log().Warn("quiet", "dropped", LOG4CXX_LOCATION);
    Log().Error("quiet", "kept", LOG4CXX_LOCATION);
    Log().Debug("other", "\xC3\xC5\xFF", LOG4CXX_LOCATION);
    EXPECT_THAT(log.Take(), ElementsAre("ERROR quiet: kept", "DEBUG other: \xC3\xC5\xFF"));
}

TEST(LogDeathTest, AnObjectOlderThanLog4cxxCanLogWhileTheProcessExits)
{
    struct LogsWhenDestroyed {
        ~LogsWhenDestroyed() { Log().Error("site", "last words", LOG4CXX_LOCATION); }
    };
    const auto run = [] {
        static const LogsWhenDestroyed old;
        log4cxx::BasicConfigurator::configure();
        Log().Info("site", "first words", LOG4CXX_LOCATION);
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "ERROR site - last words");
}

TEST(Utilities, StringReplaceNeverSearchesAReplacement)
{
    EXPECT_EQ(StringUtil::StringReplace("a&&b", "&", "&amp;"), "a&amp;&amp;b");
    EXPECT_EQ(StringUtil::StringReplace("aaa", "aa", "a"), "aa");
    EXPECT_EQ(StringUtil::StringReplace("abc", "", "x"), "abc");
}

TEST(Utilities, KnowTheExecutablesFolder)
{
    if (!SystemShowsProc())
        GTEST_SKIP() << kNoProc;
    EXPECT_TRUE(std::filesystem::exists(FileUtil::GetCurExeDirUtf8() + "PlatformTests"));
}

TEST(Utilities, KnowAddresses)
{
    KRT_Address address{};
    EXPECT_EQ(KRT_InetPton("192.0.2.1", address), 0);
    EXPECT_EQ(KRT_InetPton("2001:db8::1", address), 0);
    EXPECT_EQ(KRT_InetPton("localhost", address), -1);
}

TEST(Utilities, ResolveAHostName)
{
    if (!SystemResolvesLocalhost())
        GTEST_SKIP() << kNoLocalhost;
    EXPECT_THAT(NetDriveUtil::GetAddressByName("localhost"), testing::Contains("127.0.0.1"));
}

} // namespace
