#include <Support/SiteTest.h>

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    while (times-- > 0)
        repeated += text;
    return repeated;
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
