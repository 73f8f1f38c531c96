#pragma once

// The whole exported interface. A host needs no other header.

#include <Pellar/DeviceManagement/Common/DeviceAblityMgr.h>
#include <Pellar/DeviceManagement/Config/ConfigSets.h>
#include <Pellar/DeviceManagement/OrvanDevice/OrvanDeviceSDKComm.h>
#include <Pellar/Facade.h>

#include <Groundel/Error.h>
