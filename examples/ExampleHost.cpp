// A host from start to stop. All that it knows of the simulation is in DemoSite.

#include "DemoSite.h"

#include <Pellar/Pellar.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

// The devices that Run logs in to and out of. Each name must be one that DemoSite::Install knows.
constexpr const char* kDevices[] = {"recorder", "alarm-host", "door-controller"};

// A template, because login data, logout data and the last error share no type here, only the
// fields module and code. Module 1 with code 7 becomes "(1, 7)".
template <class Error>
std::string PairOf(const Error& error)
{
    return '(' + std::to_string(error.module) + ", " + std::to_string(error.code) + ')';
}

void Require(bool ok, const std::string& otherwise)
{
    if (!ok)
        throw std::runtime_error(otherwise);
}

/// The texts of an event end in a NUL only if they are shorter than their fields.
template <std::size_t Width>
std::string TextOf(const char (&field)[Width])
{
    // The search stops at the end of the field, so a char[4] filled by "door" gives all four
    // characters.
    return {field, std::find(field, field + Width, '\0')};
}

/// Takes events from the library's threads to the host's.
class Inbox {
public:
    Inbox() { pel::RegisterACSEventCallBack(OnEvent, this); }
    // The library holds a bare pointer to this object, so it is unregistered here, before the
    // mutex and the list are destroyed.
    ~Inbox() { pel::UnRegisterACSEventCallBack(OnEvent); }

    /// Prints and removes the events so far, and returns their number.
    std::size_t Print(const char* label)
    {
        const std::lock_guard lock(mutex);
        for (const std::string& event : events)
            std::cout << label << event << '\n';
        // Leaves an empty list behind and counts the old one, so the next call sees only newer
        // events.
        return std::exchange(events, {}).size();
    }

private:
    // Static, as the library takes a plain function; the object comes back through user. Only
    // copies of the texts are kept, so nothing needs the event after the return.
    static void OnEvent(pel::struVxrEventInfo* event, const char* /*extra*/, void* user)
    {
        Inbox& inbox = *static_cast<Inbox*>(user);
        const std::lock_guard lock(inbox.mutex);
        inbox.events.push_back(TextOf(event->DevIndexCode) + ": " + TextOf(event->Desc));
    }

    std::mutex mutex;
    std::vector<std::string> events;
};

template <class Element>
void PrintRow(const char* kind, const std::vector<Element>& elements)
{
    if (elements.empty())
        return;
    std::cout << "  " << std::left << std::setw(15) << kind;
    // The last element is known by its address, not its name, so equal names do no harm. This
    // needs the loop variable to be a reference.
    for (const Element& element : elements)
        std::cout << element.name << (&element == &elements.back() ? "\n" : ", ");
}

void LogIn(const std::string& name)
{
    pel::OrvanDeviceLoginData device;
    if (!pel::OrvanDeviceLoginData::RequestLoginData(device, DemoSite::Install(name), name))
        throw std::runtime_error("the login of " + name + " failed with " + PairOf(device));

    std::cout << name << " at " << device.resolvedAddress << ", " << device.softwareVersion << '\n';
    PrintRow("channels", device.channels);
    PrintRow("alarm inputs", device.alarmInputs);
    PrintRow("alarm outputs", device.alarmOutputs);
    PrintRow("zones", device.zones);
    PrintRow("partitions", device.partitions);
    PrintRow("doors", device.doors);
    PrintRow("card readers", device.cardReaders);
}

void TryAWrongPassword()
{
    // The turnstile is not in kDevices, so this attempt leaves the devices in use alone.
    tessera::LoginParam login = DemoSite::Install("turnstile");
    login.password = "guess";
    pel::OrvanDeviceLoginData device;
    Require(!pel::OrvanDeviceLoginData::RequestLoginData(device, login, "turnstile"), "a wrong password was accepted");
    std::cout << "turnstile refused a wrong password with " << PairOf(device) << "; it allows " << device.retrylogintime
              << " attempts\n";
}

pel::DoorConfigParameters ReadDoor(int index)
{
    pel::DoorConfigParameters door;
    // Selects the door, so it has to be set before the call that fills in the rest.
    door.doorIndex = index;
    if (!pel::CDoorInfoParamsConfig::Instance().GetConfigParams("door-controller", door))
        throw std::runtime_error("reading the door failed with " + PairOf(Groundel::Error::GetLastError()));
    std::cout << "door " << index << " \"" << door.doorName << "\" has open time " << door.openTime << '\n';
    return door;
}

void ChangeADoor()
{
    // Reads the whole set first and changes one field, so that writing it back keeps the door's
    // other settings.
    pel::DoorConfigParameters door = ReadDoor(1);
    door.openTime = 8;
    if (!pel::CDoorInfoParamsConfig::Instance().SetConfigParams("door-controller", door))
        throw std::runtime_error("writing the door failed with " + PairOf(Groundel::Error::GetLastError()));
    Require(ReadDoor(1).openTime == 8, "the door did not keep its open time");
}

void Run()
{
    // Registered before the first event happens. It is destroyed when Run ends, also by an
    // exception, and so before main calls PellarUnInit.
    Inbox inbox;
    for (const char* name : kDevices)
        LogIn(name);
    // These two happen before PellarHandleCacheEvents is called, so they are expected as cached
    // events and not as live ones.
    DemoSite::Happen("door-controller", "card 1047 accepted");
    DemoSite::Happen("alarm-host", "zone Safe triggered");

    std::cout << '\n';
    TryAWrongPassword();
    ChangeADoor();

    // Only now is the host ready for events. There can be more than two, if an earlier run left some.
    std::cout << '\n';
    pel::PellarHandleCacheEvents();
    Require(inbox.Print("cached  ") >= 2, "a cached event is missing");
    DemoSite::Happen("door-controller", "door held open");
    // Exactly one, since the Print before has emptied the inbox and Happen waits for the delivery.
    Require(inbox.Print("live    ") == 1, "the live event is missing");

    for (const char* name : kDevices) {
        pel::DeviceLougout logout;
        pel::DeviceLougout::RequestDeviceLougout(logout, name);
        Require(logout.code == 0, "a logout failed with " + PairOf(logout));
    }
    std::cout << "\nlogged out\n";
}

} // namespace

int main()
{
    std::cout << "Pellar " << pel::PellarLibVersion() << "\n\n";
    int status = 0;
    try {
        Require(pel::PellarInit({}), "the gateway did not start");
        Run();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        status = 1;
    }
    // Reached after success and failure alike, since the exceptions thrown by Require and Run end
    // in the handler above.
    pel::PellarUnInit();
    return status;
}
