#pragma once

#include <Support/SiteTest.h>

#include <Pellar/Pellar.h>

/// A site, and the library initialised.
class HostTest : public SiteTest {
protected:
    HostTest()
    {
        pel::PellarInit({});
        site.LogCalls();
    }

    ~HostTest() override
    {
        pel::SetDeviceTranslation({});
        pel::SetDeviceRequestLoginDataFilter(nullptr);
        pel::PellarUnInit();
    }

    /// Puts the device on the site and logs it in under its name. Calls and log start afresh afterwards.
    pel::OrvanDeviceLoginData LogIn(const Simulator::Device& device)
    {
        site.Add(device);
        pel::OrvanDeviceLoginData data;
        EXPECT_TRUE(pel::OrvanDeviceLoginData::RequestLoginData(data, Simulator::Models::LoginTo(device), device.name));
        site.LogCalls();
        log.Take();
        return data;
    }
};
