#include <Pellar/DeviceManagement/Config/VXRConfig.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Config/ConfigSets.h>
#include <Pellar/DeviceManagement/Config/Private/Documents.h>
#include <Pellar/DeviceManagement/Config/Private/GatewayExchange.h>
#include <Pellar/DeviceManagement/Config/Private/Masking.h>
#include <Pellar/DeviceManagement/Config/Private/Reply.h>

#include <mutex>
#include <new>
#include <optional>
#include <utility>

namespace pel {
namespace {

/// Guards a class's members, which every device shares, and never a call into the gateway: a device may take
/// seconds to answer.
template <class T>
std::mutex classMutex;

/// Whether a class's first read, and its first write, have added the words of its documents to the library's own.
template <class T>
bool readWordsAdded = false;
template <class T>
bool writtenWordsAdded = false;

template <class T, class Work>
auto Locked(const Work& work)
{
    const std::lock_guard lock(classMutex<T>);
    return work();
}

/// The name of the configuration class over each parameter structure, for the log.
template <class T>
constexpr const char* kClassName = "";
#define PELLAR_CLASS_NAME(Class, Params, Kind)                                                                         \
    template <>                                                                                                        \
    constexpr const char* kClassName<Params> = #Class;
PELLAR_CONFIG_CATALOGUE(PELLAR_CLASS_NAME)
#undef PELLAR_CLASS_NAME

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
    try {
        std::optional<GetValues> declared;
        const std::string request = Locked<T>([&] {
            Prepare(config);
            if (!std::exchange(readWordsAdded<T>, true))
                declared = getValues;
            return getRequestXml;
        });
        if (declared)
            AddOwnWords(request, *declared);
        const GatewayReply reply = ReadFromGateway(indexCode, request, LOG4CXX_LOCATION);
        if (!reply)
            return false;
        if (reply.Whole() && Locked<T>([&] { return Filled(config, reply.Text()); }))
            return true;
        RefuseReply(indexCode, reply, LOG4CXX_LOCATION);
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <class T>
bool AbstractVXRConfigParams<T>::SetConfigParams(const std::string& indexCode, const T& config)
{
    try {
        bool first = false;
        const std::string document = Locked<T>([&] {
            SetParams(config);
            MakeSetConfigXML();
            first = !std::exchange(writtenWordsAdded<T>, true);
            return setRequestXml;
        });
        if (first)
            AddOwnWords(document);
        return WriteToGateway(indexCode, document, LOG4CXX_LOCATION);
    } catch (const UnwritableText& text) {
        RefuseText(kClassName<T>, text.field, LOG4CXX_LOCATION);
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

template <class T>
void AbstractVXRConfigParams<T>::Prepare(const T& config)
{
    params = config;
    DropIfHoarded(getValues);
    InitParams();
}

template <class T>
bool AbstractVXRConfigParams<T>::Filled(T& config, const char* reply)
{
    Prepare(config);
    try {
        if (!ParseParamsXML(reply))
            return false;
        // GetParams may give up half way.
        T filled = config;
        GetParams(filled);
        config = std::move(filled);
        return true;
    } catch (const UnreadableReply&) {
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
    return ParseReply(szParamsXML, getValues, LOG4CXX_LOCATION);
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
