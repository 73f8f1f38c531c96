#pragma once

#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <string>
#include <vector>

namespace pel {

// The lists that an access controller keeps; their texts are in the device's own form. A read appends `Total` records
// to what the caller's list holds, and fails if `Total` is above 65,535.

/// A card reader on the anti-passback path.
struct PELLAR_API AntiPath {
    int ReaderId = 0;
    std::string FollowReaderIds;
};

struct PELLAR_API AntiPathInfoParmeters {
    int Enable = 0;
    int FirstReaderId = 0;
    int Total = 0;
    std::vector<AntiPath> antiPathList;
};

/// Reads the anti-passback path.
class PELLAR_API CAntiPathInfoConfig : public AbstractVXRConfigParams<AntiPathInfoParmeters>,
                                       public Groundel::CSingleton<CAntiPathInfoConfig> {
    PELLAR_CONFIG_MEMBERS(CAntiPathInfoConfig, AntiPathInfoParmeters);
    void GetSubParams(AntiPath& record, int n);
};

/// A group of interlocked doors.
struct PELLAR_API MultiDoorLock {
    std::string Value;
};

struct PELLAR_API MultiDoorLockParmeters {
    int Enable = 0;
    int Total = 0;
    std::vector<MultiDoorLock> multiDoorLockList;
};

/// Reads the interlock groups.
class PELLAR_API CMultiDoorLockConfig : public AbstractVXRConfigParams<MultiDoorLockParmeters>,
                                        public Groundel::CSingleton<CMultiDoorLockConfig> {
    PELLAR_CONFIG_MEMBERS(CMultiDoorLockConfig, MultiDoorLockParmeters);
    void GetSubParams(MultiDoorLock& record, int n);
};

/// A telephone number, with the doors and alarm inputs that it may operate.
struct PELLAR_API PhoneControl {
    std::string PhoneNo;
    std::string OpenDoors;
    std::string CloseDoors;
    std::string NormalOpens;
    std::string NormalCloses;
    std::string ArmAlarmIns;
    std::string DisarmAlarmIns;
};

struct PELLAR_API PhoneControlParameters {
    int Total = 0;
    std::vector<PhoneControl> phoneControlList;
};

/// Reads the telephone control list.
class PELLAR_API CPhoneControlConfig : public AbstractVXRConfigParams<PhoneControlParameters>,
                                       public Groundel::CSingleton<CPhoneControlConfig> {
    PELLAR_CONFIG_MEMBERS(CPhoneControlConfig, PhoneControlParameters);
    void GetSubParams(PhoneControl& record, int n);
};

struct PELLAR_API CardPwd {
    int IsValid = 0;
    std::string CardNo;
    std::string Passwd;
};

struct PELLAR_API CardPwdParameters {
    int reserved = 0; ///< No read changes it.
    int Total = 0;
    std::vector<CardPwd> cardPwdList;
};

/// Reads the card passwords.
class PELLAR_API CCardPwdConfig : public AbstractVXRConfigParams<CardPwdParameters>,
                                  public Groundel::CSingleton<CCardPwdConfig> {
    PELLAR_CONFIG_MEMBERS(CCardPwdConfig, CardPwdParameters);
    void GetSubParams(CardPwd& record, int n);
};

/// A card, with the time for which it is valid.
struct PELLAR_API CardParam {
    std::string CardNo;
    std::string BeginTime;
    std::string EndTime;
};

struct PELLAR_API CardParametes {
    int Total = 0;
    std::vector<CardParam> cardParamList;
};

/// Reads all cards.
class PELLAR_API CAllCardParameters : public AbstractVXRConfigParams<CardParametes>,
                                      public Groundel::CSingleton<CAllCardParameters> {
    PELLAR_CONFIG_MEMBERS(CAllCardParameters, CardParametes);
    void GetSubParams(CardParam& record, int n);
};

} // namespace pel
