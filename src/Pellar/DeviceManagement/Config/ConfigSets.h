#pragma once

// Every configuration class.

#include <Pellar/DeviceManagement/Config/Sets/AlarmHosts.h>
#include <Pellar/DeviceManagement/Config/Sets/AntiPassback.h>
#include <Pellar/DeviceManagement/Config/Sets/Capture.h>
#include <Pellar/DeviceManagement/Config/Sets/CardLists.h>
#include <Pellar/DeviceManagement/Config/Sets/CardReaders.h>
#include <Pellar/DeviceManagement/Config/Sets/ChannelControllers.h>
#include <Pellar/DeviceManagement/Config/Sets/ControllerStatus.h>
#include <Pellar/DeviceManagement/Config/Sets/DeviceInformation.h>
#include <Pellar/DeviceManagement/Config/Sets/DeviceParameters.h>
#include <Pellar/DeviceManagement/Config/Sets/Doors.h>
#include <Pellar/DeviceManagement/Config/Sets/Elevators.h>
#include <Pellar/DeviceManagement/Config/Sets/GateStatus.h>
#include <Pellar/DeviceManagement/Config/Sets/IdentityTerminals.h>
#include <Pellar/DeviceManagement/Config/Sets/Linkages.h>
#include <Pellar/DeviceManagement/Config/Sets/M1Cards.h>
#include <Pellar/DeviceManagement/Config/Sets/MultiAuthentication.h>
#include <Pellar/DeviceManagement/Config/Sets/NetworkInterfaces.h>
#include <Pellar/DeviceManagement/Config/Sets/ReportingCentres.h>
#include <Pellar/DeviceManagement/Config/Sets/Rs485.h>
#include <Pellar/DeviceManagement/Config/Sets/Wiegand.h>
