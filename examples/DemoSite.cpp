/*
 * Looks a device up by name among four simulator models, puts it on the site and raises events
 * there.
 */
#include "DemoSite.h"

#include <Simulator/Models.h>
#include <Simulator/Site.h>

#include <random>
#include <stdexcept>

using namespace Simulator;

tessera::LoginParam DemoSite::Install(const std::string& name)
{
    for (const auto model : {Models::Recorder, Models::AlarmHost, Models::DoorController, Models::Turnstile}) {
        const Device device = model();
        if (device.name != name)
            continue;
        Site::Instance().Add(device);
        return Models::LoginTo(device);
    }
    throw std::invalid_argument("there is no " + name);
}

void DemoSite::Happen(const std::string& device, const std::string& description)
{
    // Drawn anew for each event, so that two events hardly ever share an id, even across runs.
    const std::string guid = std::to_string(std::random_device()());
    Site::Instance().Raise({guid, device, description});
    Site::Instance().WaitForDelivery();
}
