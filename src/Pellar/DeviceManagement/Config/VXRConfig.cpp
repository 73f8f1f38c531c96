#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/ConfigSets.h>
#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/GatewayExchange.h>
#include <Pellar/DeviceManagement/Config/Private/Reply.h>

#include <mutex>
#include <new>

namespace pel {
namespace {

/// Held for a whole read or write. One object serves every device, so overlapping calls could send one door's
/// passwords to another.
template <class T>
std::mutex classMutex;

} // namespace

template <class T>
AbstractVXRConfigParams<T>::AbstractVXRConfigParams() = default;

template <class T>
AbstractVXRConfigParams<T>::AbstractVXRConfigParams(const AbstractVXRConfigParams& other) = default;

template <class T>
AbstractVXRConfigParams<T>& AbstractVXRConfigParams<T>::operator=(const AbstractVXRConfigParams& other) = default;

template <class T>
AbstractVXRConfigParams<T>::~AbstractVXRConfigParams() = default;

template <class T>
bool AbstractVXRConfigParams<T>::GetConfigParams(const std::string& indexCode, T& config)
{
    const std::lock_guard lock(classMutex<T>);
    try {
        params = config;
        DropIfHoarded(getValues);
        InitParams();
        return ReadFromGateway(indexCode, getRequestXml, [&](const char* reply) {
            if (!ParseParamsXML(reply))
                return false;
            // GetParams may give up half way.
            T filled = config;
            GetParams(filled);
            config = std::move(filled);
            return true;
        });
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <class T>
bool AbstractVXRConfigParams<T>::SetConfigParams(const std::string& indexCode, const T& config)
{
    const std::lock_guard lock(classMutex<T>);
    try {
        SetParams(config);
        MakeSetConfigXML();
        return WriteToGateway(indexCode, setRequestXml);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <class T>
std::string AbstractVXRConfigParams<T>::MakeCfgKeyVaule(const std::string& key, const int& index)
{
    return key + '_' + IntToString(index);
}

template <class T>
bool AbstractVXRConfigParams<T>::ParseParamsXML(const char* szParamsXML)
{
    return ParseReply(szParamsXML, getValues);
}

template <class T>
bool AbstractVXRConfigParams<T>::MakeSetConfigXML()
{
    setRequestXml = SetDocument(setRequestHead, setValues);
    return true;
}

} // namespace pel

// The operations that a kind of class has no use for. All others are in the source of the class's family.
#define PELLAR_IDLE_ReadWrite(Class, Params)
#define PELLAR_IDLE_ReadOnly(Class, Params)                                                                            \
    void pel::Class::SetParams(const Params&) {}
#define PELLAR_IDLE_ItemListReadWrite(Class, Params)                                                                   \
    bool pel::Class::MakeSetConfigXML()                                                                                \
    {                                                                                                                  \
        return false;                                                                                                  \
    }
#define PELLAR_IDLE_ItemListWriteOnly(Class, Params)                                                                   \
    PELLAR_IDLE_ItemListReadWrite(Class, Params) void pel::Class::InitParams() {}                                      \
    void pel::Class::GetParams(Params&) {}

#define PELLAR_DEFINE_CONFIG(Class, Params, Kind)                                                                      \
    template class pel::AbstractVXRConfigParams<pel::Params>;                                                          \
    template class Groundel::CSingleton<pel::Class>;                                                                   \
    pel::Class::Class() = default;                                                                                     \
    pel::Class::~Class() = default;                                                                                    \
    PELLAR_IDLE_##Kind(Class, Params)
PELLAR_CONFIG_CATALOGUE(PELLAR_DEFINE_CONFIG)
