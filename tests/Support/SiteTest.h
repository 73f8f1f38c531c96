#pragma once

#include <Support/LogCapture.h>

#include <Simulator/Models.h>
#include <Simulator/Site.h>

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

using Texts = std::vector<std::string>;
using ErrorPair = std::pair<int, int>;

/// The error pair of anything that has a `module` and a `code`.
template <class Result>
ErrorPair PairOf(const Result& result)
{
    return {result.module, result.code};
}

std::string Repeat(const std::string& text, int times);

/// Whether the system's resolver gives the name "localhost" the address 127.0.0.1. A minimal system without
/// /etc/hosts gives it none, and a test that resolves it skips there with this reason. It asks the system itself, so
/// that a fault in the resolver under test fails such a test rather than skipping it.
bool SystemResolvesLocalhost();
inline constexpr const char* kNoLocalhost = "this system does not resolve localhost to 127.0.0.1";

/// Whether the system shows this process under /proc/self. A chroot or a container may have no /proc, and a test that
/// reads what only /proc shows (the threads, the resident memory, the executable's path) skips there with this reason.
bool SystemShowsProc();
inline constexpr const char* kNoProc = "this system has no /proc/self, which the test reads";

/// An empty site that logs its calls, and the captured log.
class SiteTest : public testing::Test {
protected:
    SiteTest();
    ~SiteTest() override;

    /// The matching calls so far, each as its function followed by its text.
    Texts Calls(const Simulator::CallPattern& pattern = {});

    /// Only their texts.
    Texts Sent(const Simulator::CallPattern& pattern);

    /// A copy of a device as it is now.
    Simulator::Device DeviceNamed(const std::string& name);

    Simulator::Site& site = Simulator::Site::Instance();
    LogCapture log;
};
