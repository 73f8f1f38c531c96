// This program is not linked to the library: it loads and unloads it as a plug-in host would.

#include <Support/SiteTest.h>

#include <Pellar/Pellar.h>

#include <Groundel/Utilities.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Each slot holds an address to watch until that memory is freed. The same slot in `releasedAs`
// then gets the position of that release, counted from 1; 0 means not released yet.
std::array<std::atomic<void*>, 3> watched{};
std::array<std::atomic<int>, 3> releasedAs{};
std::atomic<int> releases{0};

} // namespace

// The library's allocations come here too, which shows when a singleton goes.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would pass for a failure, so an empty request takes one
    // byte.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    // Unused slots hold null. Without the check on `memory`, deleting a null pointer would match
    // them and count as a release.
    for (std::size_t i = 0; memory && i < watched.size(); ++i) {
        // A match empties the slot, so a later allocation that gets the same address is not
        // counted again. A failed exchange overwrites `expected`, hence a fresh copy for each
        // slot.
        if (void* expected = memory; watched[i].compare_exchange_strong(expected, nullptr))
            releasedAs[i] = ++releases;
    }
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    // Sized deletes go through the same bookkeeping, or a release by this route would be missed.
    operator delete(memory);
}

namespace {

class Library {
public:
    ~Library()
    {
        dlclose(handle);
        // With RTLD_NOLOAD, dlopen only reports a library that is already in memory, so null
        // proves that the dlclose above really unmapped it.
        EXPECT_EQ(dlopen(PELLAR_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library is still loaded";
    }

    template <class Type>
    Type* Find(const std::string& symbol) const
    {
        void* address = dlsym(handle, symbol.c_str());
        if (!address)
            throw std::runtime_error("not exported: " + symbol);
        return reinterpret_cast<Type*>(address);
    }

    /// The object, which must also be what the exported `s_instance` holds.
    void* InstanceOf(const std::string& name) const
    {
        // The name is put together as the compiler mangles it, with the length before the class
        // name: "CDoorInfoParamsConfig" gives "21CDoorInfoParamsConfig". The whole stands for
        // Groundel::CSingleton<pel::CDoorInfoParamsConfig>::Instance().
        const std::string function =
            "N8Groundel10CSingletonIN3pel" + std::to_string(name.size()) + name + "EE8InstanceEv";
        void* object = Find<void*()>("_Z" + function)();
        // The prefix "_ZZ" names a static variable inside that function. It is read after the
        // call, which has made the instance by then.
        EXPECT_EQ(*Find<void*>("_ZZ" + function + "E10s_instance"), object);
        return object;
    }

    void Init() const
    {
        // decltype takes just the function's type from the header, so the test needs no link to
        // the library. The address comes from the mangled name.
        EXPECT_TRUE(Find<decltype(pel::PellarInit)>("_ZN3pel10PellarInitERKNS_15PellarInitParamE")({}));
    }
    void UnInit() const { Find<decltype(pel::PellarUnInit)>("_ZN3pel12PellarUnInitEv")(); }

private:
    void* handle = dlopen(PELLAR_LIBRARY, RTLD_NOW);
};

using Unload = SiteTest;

TEST_F(Unload, DestroysTheSingletonsNewestFirst)
{
    {
        // The inner block ends the library's life before the order of the releases is checked.
        const Library library;
        watched[0] = library.InstanceOf("CM1CardParamsConfig");
        watched[1] = library.InstanceOf("CDeviceAbilityMgr");
        watched[2] = library.InstanceOf("CDoorInfoParamsConfig");
        // Asking again must give the first object, not a new one.
        EXPECT_EQ(library.InstanceOf("CM1CardParamsConfig"), watched[0]);
        EXPECT_EQ(releases, 0);
    }
    // The slots were filled in order of creation, so slot 0, the oldest object, must be the third
    // to go.
    EXPECT_THAT(std::vector<int>(releasedAs.begin(), releasedAs.end()), ElementsAre(3, 2, 1));
}

TEST_F(Unload, SavesQueuedEventsBesideTheExecutableForTheNextLoad)
{
    const std::string file = Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
    // Events left by an earlier run would be replayed too and spoil the count.
    std::filesystem::remove(file);
    // The second save logs its repeated events, and a thread's first record takes the loader's lock.
    for (int load = 0; load < 2; ++load) {
        const Library library;
        library.Init();
        site.Raise(100, [](int number) { return Simulator::Event(std::to_string(number), "gate", ""); });
        // The events must have reached the library before it stops, or the save could miss some.
        site.WaitForDelivery();
        library.UnInit();
    }
    EXPECT_TRUE(std::filesystem::exists(file));

    const Library library;
    int replayed = 0;
    // A lambda without captures converts to the plain function pointer that the library takes, so
    // the counter travels through the user pointer.
    library.Find<decltype(pel::RegisterACSEventCallBack)>(
        "_ZN3pel24RegisterACSEventCallBackEPFvPN3VXR16struVxrEventInfoEPKcPvES5_")(
        [](pel::struVxrEventInfo*, const char*, void* count) { ++*static_cast<int*>(count); }, &replayed);
    library.Find<decltype(pel::PellarHandleCacheEvents)>("_ZN3pel23PellarHandleCacheEventsEv")();
    // Both loads raise the numbers 0 to 99. Of these 200 events 100 are expected back, so a
    // repeated event must be replayed once.
    EXPECT_EQ(replayed, 100);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Unload, AnUnloadWithoutTheStopNeitherHangsNorLosesQueuedEvents)
{
    constexpr int kEvents = 3000;
    const std::string file = Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
    std::filesystem::remove(file);
    // Output still in the buffers would be copied into the child by fork and could be printed
    // twice.
    std::fflush(nullptr);
    if (const pid_t child = fork(); child == 0) {
        alarm(30); // A hang ends here.
        {
            const Library library;
            library.Init();
            site.Raise(kEvents, [](int number) { return Simulator::Event(std::to_string(number), "gate", ""); });
            site.WaitForDelivery();
        }
        // The gateway still holds the unloaded library's callback, so the site is not cleaned up.
        std::_Exit(testing::Test::HasFailure());
    } else {
        // The start value is not 0, so a waitpid that fails cannot look like a clean exit.
        int status = -1;
        waitpid(child, &status, 0);
        // The status is 0 only for a normal exit with code 0. A failed expectation in the child
        // exits with 1, and the alarm ends it by a signal.
        ASSERT_EQ(status, 0);
    }

    const Library library;
    std::vector<std::string> replayed;
    library.Find<decltype(pel::RegisterACSEventCallBack)>(
        "_ZN3pel24RegisterACSEventCallBackEPFvPN3VXR16struVxrEventInfoEPKcPvES5_")(
        [](pel::struVxrEventInfo* event, const char*, void* guids) {
            // The text is copied into a string of the test's own, which does not depend on the
            // event after the callback returns.
            static_cast<std::vector<std::string>*>(guids)->emplace_back(event->Guid);
        },
        &replayed);
    library.Find<decltype(pel::PellarHandleCacheEvents)>("_ZN3pel23PellarHandleCacheEventsEv")();
    std::vector<std::string> expected;
    for (int number = 0; number < kEvents; ++number)
        expected.push_back(std::to_string(number));
    // Comparing the whole list shows a lost, doubled or reordered event, which a count could not
    // tell apart.
    EXPECT_EQ(replayed, expected);
}

/// The resident memory of this process, in bytes.
std::size_t Resident()
{
    std::size_t pages = 0, resident = 0;
    // The first two numbers are the total and the resident size, both in pages. With pages of 4096
    // bytes, 2560 resident pages make 10,485,760 bytes.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(Unload, GivesBackWhatItMappedForEachLoad)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "A sanitizer keeps freed memory for a while.";
#endif
    if (!SystemShowsProc())
        GTEST_SKIP() << kNoProc;
    const std::string file = Groundel::FileUtil::GetCurExeDirUtf8() + "CacheEventTmp";
    std::filesystem::remove(file);
    const auto load = [this] {
        const Library library;
        library.Init();
        site.Raise(400, [](int number) {
            Simulator::Event event(std::to_string(number), "gate", "");
            // Half of the 400 events carry a picture, so one load moves about 6 MB of picture
            // data.
            if (number % 2 != 0)
                event.picture = std::string(30'000, 'p');
            return event;
        });
        site.WaitForDelivery();
        // The queue is worked off before the stop, so that no cache file is left for the check at
        // the end.
        library.Find<decltype(pel::PellarHandleCacheEvents)>("_ZN3pel23PellarHandleCacheEventsEv")();
        library.UnInit();
        log.Take(); // Its lines are the test's, not the library's.
    };
    std::fflush(nullptr);
    if (const pid_t child = fork(); child == 0) {
        alarm(200);
        // The heap and the loader settle in the first few.
        for (int cycle = 0; cycle < 5; ++cycle)
            load();
        const std::size_t before = Resident();
        for (int cycle = 0; cycle < 100; ++cycle)
            load();
        // The limit of 20 MiB over 100 loads is about 209,715 bytes a load, so keeping just seven
        // pictures of each load would exceed it.
        EXPECT_LT(Resident() - before, std::size_t{20} << 20) << "bytes that 100 loads added";
        std::_Exit(testing::Test::HasFailure());
    } else {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_EQ(status, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
