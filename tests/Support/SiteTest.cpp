#include <Support/SiteTest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <filesystem>
#include <memory>

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    while (times-- > 0)
        repeated += text;
    return repeated;
}

bool SystemResolvesLocalhost()
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo("localhost", nullptr, &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, freeaddrinfo);
    for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next) {
        if (reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK))
            return true;
    }
    return false;
}

bool SystemShowsProc()
{
    std::error_code ignored;
    return std::filesystem::is_directory("/proc/self", ignored);
}

SiteTest::SiteTest()
{
    site.Reset();
    site.LogCalls();
}

SiteTest::~SiteTest()
{
    site.WaitForDelivery();
}

Texts SiteTest::Calls(const Simulator::CallPattern& pattern)
{
    Texts calls;
    for (const Simulator::Call& call : site.Calls(pattern))
        calls.push_back(call.text.empty() ? call.function : call.function + ' ' + call.text);
    return calls;
}

Texts SiteTest::Sent(const Simulator::CallPattern& pattern)
{
    Texts texts;
    for (const Simulator::Call& call : site.Calls(pattern))
        texts.push_back(call.text);
    return texts;
}

Simulator::Device SiteTest::DeviceNamed(const std::string& name)
{
    return site.With([&](Simulator::Network& network) { return network.devices.at(name); });
}
