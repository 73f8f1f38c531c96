/*
 * Logs in to one device with a password from standard input, and prints the name and open time of
 * each door that it can read.
 */
#include <Pellar/Pellar.h>

#include <iostream>

int main()
{
    if (!pel::PellarInit({}))
        return 1;

    tessera::LoginParam login;
    login.address = "192.0.2.17";
    login.port = 7400;
    login.userName = "operator";
    std::getline(std::cin, login.password);

    pel::OrvanDeviceLoginData device;
    if (!pel::OrvanDeviceLoginData::RequestLoginData(device, login, "gate"))
        std::cout << "refused: (" << device.module << ", " << device.code << ")\n";

    for (const auto& door : device.doors) {
        pel::DoorConfigParameters config;
        // Tells the call which door to read into config.
        config.doorIndex = door.id;
        if (pel::CDoorInfoParamsConfig::Instance().GetConfigParams("gate", config))
            std::cout << config.doorName << " opens for " << config.openTime << '\n';
    }
    pel::PellarUnInit();
}
