#pragma once

#include <Pellar/Export.h>

#include <Groundel/Singleton.h>

/// Expands `X(class, parameter structure, kind)` for every configuration class. A class of an `ItemList` kind builds
/// its whole set document itself; a `ReadWrite` class only supplies the head and the values.
#define PELLAR_CONFIG_CATALOGUE(X)                                                                                     \
    X(CDeviceInfoParamsConfig, DeviceInfo, ReadOnly)                                                                   \
    X(CLoginFailedDeviceInfoParamsConfig, LoginFailedDeviceInfo, ReadOnly)                                             \
    X(CDeviceParamConfig, DeviceConfigParameters, ReadWrite)                                                           \
    X(CDoorInfoParamsConfig, DoorConfigParameters, ReadWrite)                                                          \
    X(CCardReaderInfoParamsConfig, CardReaderConfigParameters, ReadWrite)                                              \
    X(CChannelControllerParamsAbility, ChannelControllerParamsAbility, ReadOnly)                                       \
    X(CChannelControllerParamsConfig, ChannelControllerConfigParameters, ReadWrite)                                    \
    X(CZoneAlarmInputParamsConfig, ZoneAlarmInParameters, ReadWrite)                                                   \
    X(CTriggerAlarmOutParamsConfig, TriggerAlarmOutParameters, ReadWrite)                                              \
    X(CAlarmHostMainStatusConfig, AlarmHostMainStatusParameters, ReadOnly)                                             \
    X(CDeviceStatusParamsConfig, DeviceStatusParameters, ReadOnly)                                                     \
    X(CDoorSecurityStatusParamsConfig, DoorSecurityParameters, ReadOnly)                                               \
    X(CArmStatusParamsConfig, ArmStatusParameters, ReadOnly)                                                           \
    X(CGateDIPInfoParamsConfig, GateDIPInfoParameters, ReadOnly)                                                       \
    X(CGateGenStatusParamsConfig, GateGenStatusParameters, ReadOnly)                                                   \
    X(CGateIRStatusParamsConfig, GateIRStatusParameters, ReadOnly)                                                     \
    X(CGateCompStatusParamsConfig, GateCompStatusParameters, ReadOnly)                                                 \
    X(CReportTypeParamsConfig, ReportTypeParameters, ReadWrite)                                                        \
    X(CNetworkCenterParamsConfig, NetworkCenterParameters, ReadWrite)                                                  \
    X(CWirelessCenterParamsConfig, WirelessCenterParameters, ReadWrite)                                                \
    X(CCaptureParamsConfig, CaptureParameters, ReadWrite)                                                              \
    X(CCardReaderAbilityConfg, CardReaderAbility, ReadOnly)                                                            \
    X(CDoorAbilityConfg, DoorParamAbility, ReadOnly)                                                                   \
    X(CDeviceParamConfigAbilityConfig, DeviceParamConfigAbility, ReadOnly)                                             \
    X(CDeviceStatusParamAbilityConfig, DeviceStatusParamAbility, ReadOnly)                                             \
    X(CRS485AbilityParamsConfig, RS485AbilityParameters, ReadOnly)                                                     \
    X(CRs485ParamsConfig, Rs485Parameters, ReadWrite)                                                                  \
    X(CWiegandAbilityParamsConfig, WiegandAbilityParameters, ReadOnly)                                                 \
    X(CWiegandParamsConfig, WiegandParameters, ReadWrite)                                                              \
    X(CCardRearderVerfiyConfig, CardReaderVerfiyParmeters, ReadOnly)                                                   \
    X(CAntiPathInfoConfig, AntiPathInfoParmeters, ReadOnly)                                                            \
    X(CMultiDoorLockConfig, MultiDoorLockParmeters, ReadOnly)                                                          \
    X(CPhoneControlConfig, PhoneControlParameters, ReadOnly)                                                           \
    X(CCardPwdConfig, CardPwdParameters, ReadOnly)                                                                     \
    X(CStatusPeriodConfig, StatusPeriodParameters, ReadOnly)                                                           \
    X(CEventAlarmInLinkConfig, EventAlarmInParameters, ReadOnly)                                                       \
    X(CEventCardLinkConfig, EventOrCardLinkageParameters, ReadOnly)                                                    \
    X(CAllCardParameters, CardParametes, ReadOnly)                                                                     \
    X(CLinkCaptureConfig, LinkCaptureParameters, ReadOnly)                                                             \
    X(CAntiSubMarineBackConfig, AntiSubMarineBack, ItemListWriteOnly)                                                  \
    X(CM1CardAbilityParamsConfig, M1CardAbilityParameters, ReadOnly)                                                   \
    X(CM1CardParamsConfig, M1CardParameters, ReadWrite)                                                                \
    X(CMultiNetworkCardParamsConfig, MultiNetworkCardParameters, ReadWrite)                                            \
    X(CCustomWiegandRuleConfig, CustomerWiegnadRuleParameters, ItemListWriteOnly)                                      \
    X(CAntiSubMarineBackDel, AntiSubMarineBackDel, ItemListWriteOnly)                                                  \
    X(CAntiSubMarineBackRecordDel, AntiSubMarineBackRecordDel, ItemListWriteOnly)                                      \
    X(CDistractStatusParamsConfig, DistractParameters, ReadOnly)                                                       \
    X(CFloorRelayParamsConfig, FloorRelayParameters, ItemListWriteOnly)                                                \
    X(CChanCtrlEventLinkConfig, ChanCtrlEventLinkParameters, ItemListReadWrite)                                        \
    X(CIdentityTerminalAbilityConfig, IdentityTerminalAbility, ReadOnly)                                               \
    X(CMultiCardAbilityConfig, MultiCardAbility, ReadOnly)                                                             \
    X(CIdentityTerminalParamsConfig, IdentityTerminalParam, ReadWrite)                                                 \
    X(CMultiAuthParamsConfig, MultiAuthConfigParameters, ReadOnly)

// The singletons are instantiated in the library alone, so that it and the host share one object of each class.
#define PELLAR_DECLARE_SINGLETON(Class, Params, Kind)                                                                  \
    namespace pel {                                                                                                    \
    class PELLAR_API Class;                                                                                            \
    }                                                                                                                  \
    extern template class PELLAR_API Groundel::CSingleton<pel::Class>;
PELLAR_CONFIG_CATALOGUE(PELLAR_DECLARE_SINGLETON)
#undef PELLAR_DECLARE_SINGLETON
