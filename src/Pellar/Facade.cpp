#include <Pellar/Facade.h>

#include <Pellar/Private/ConfigManager.h>

namespace pel {

char* PellarLibVersion()
{
    static char version[] = "1.0.0.0";
    return version;
}

bool PellarInit(const PellarInitParam& param)
{
    return ConfigManager().Init(param);
}

bool PellarUnInit()
{
    return ConfigManager().UnInit();
}

void PellarHandleCacheEvents()
{
    ConfigManager().HandleCacheEvents();
}

void RegisterACSEventCallBack(ACSEventCallBack callback, void* user)
{
    ConfigManager().RegisterACSEventCallBack(callback, user);
}

void UnRegisterACSEventCallBack(ACSEventCallBack callback)
{
    ConfigManager().UnRegisterACSEventCallBack(callback);
}

void RegisterAlarmCallBack(AlarmCallBack callback, void* user)
{
    ConfigManager().RegisterAlarmCallBack(callback, user);
}

void UnRegisterAlarmCallBack(AlarmCallBack callback)
{
    ConfigManager().UnRegisterAlarmCallBack(callback);
}

void SetDeviceTranslation(const tagDeviceTranslation& translation)
{
    ConfigManager().translation = translation;
}

void SetDeviceRequestLoginDataFilter(IRequestLoginDataFilterStrategy* filter)
{
    ConfigManager().loginFilter = filter;
}

void SetLanuageMistakeSerialNumbers(const std::vector<std::string>& serialNumbers)
{
    ConfigManager().serialNumbers = serialNumbers;
}

void SetQvDomainParams(const QvDomainParams& params)
{
    ConfigManager().qvDomainParams = params;
}

const QvDomainParams& GetQvDomainParams()
{
    return ConfigManager().qvDomainParams;
}

void SetStrovexAlarmCallBack(AlarmCallBack callback, void* user)
{
    ConfigManager().strovexAlarmCallBack = callback;
    ConfigManager().strovexAlarmUser = user;
}

void GetStrovexAlarmCallBack(AlarmCallBack& callback, void*& user)
{
    callback = ConfigManager().strovexAlarmCallBack;
    user = ConfigManager().strovexAlarmUser;
}

} // namespace pel
