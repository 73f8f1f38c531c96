#pragma once

// Every request that can be made of a device.

#include <Pellar/DeviceManagement/OrvanDevice/ElementRequest.h>
#include <Pellar/DeviceManagement/OrvanDevice/Login.h>
#include <Pellar/DeviceManagement/OrvanDevice/SessionRequests.h>
#include <Pellar/DeviceManagement/OrvanDevice/WorkState.h>
