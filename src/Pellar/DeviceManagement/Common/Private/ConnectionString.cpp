#include <Pellar/DeviceManagement/Common/Private/ConnectionString.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/DeviceManagement/Common/Private/ErrorPairs.h>
#include <Pellar/Private/FixedText.h>
#include <Pellar/Private/Log.h>

#include <Groundel/Utilities.h>
#include <KRT/KRT.h>
#include <NimbraOpenSDKComm/NimbraDDNS.h>

#include <initializer_list>

namespace pel::utils {
namespace {

using tessera::LoginParam;

constexpr int kDirectMode = 0, kResolveBySerialMode = 2, kResolveByNameMode = 3, kSerialPortMode = 5, kCloudMode = 7;

constexpr std::size_t kMaxLength = sizeof(VXR::struVxrDevInfo::connectionString) - 1;

struct Endpoint {
    std::string address;
    unsigned short port = 0;
};

/// The format has no escaping: a semicolon would begin another pair, and a NUL would drop all that follow.
bool BreaksFormat(const std::string& value)
{
    return value.find_first_of(std::string_view(";\0", 2)) != std::string::npos;
}

bool ResolveHostName(std::string& address, ErrorOut error)
{
    KRT_Address literal{};
    if (address.empty() || KRT_InetPton(address.c_str(), literal) != -1)
        return true;

    const std::vector<std::string> found = Groundel::NetDriveUtil::GetAddressByName(address);
    if (found.empty()) {
        PELLAR_LOG(Warn, "[pel]", "Failed to NetDriveUtil::GetAddressByName, error code: %d, address: %s",
                   kNoConnectionString.code, address.c_str());
        return error.Fail(kNoConnectionString);
    }
    address = found.front();
    return true;
}

/// On success `endpoint` turns from the server's into the device's.
bool AskResolveServer(Endpoint& endpoint, const std::string& name, const std::string& serialNumber)
{
    char address[kQvAddressSize] = {};
    std::uint32_t port = 0;
    if (!NET_DVR_GetDVRIPByResolveSvr_EX(endpoint.address.c_str(), endpoint.port, name.c_str(),
                                         static_cast<std::uint32_t>(name.size()), serialNumber.c_str(),
                                         static_cast<std::uint32_t>(serialNumber.size()), address, &port))
        return false;
    endpoint = {std::string(TextIn(address)), static_cast<unsigned short>(port)};
    return true;
}

bool FindThroughResolveServer(const LoginParam& login, Endpoint& endpoint, ErrorOut error)
{
    const bool bySerial = login.loginMode == kResolveBySerialMode;
    if ((bySerial && AskResolveServer(endpoint, "", login.loginServerId)) ||
        AskResolveServer(endpoint, login.loginServerId, ""))
        return true;

    error.Fail(LastSdkError());
    PELLAR_LOG(Warn, "[pel]", "Failed to NET_DVR_GetDVRIPByResolveSvr_EX, error code: %d, %s : %s", error.code,
               bySerial ? "userID" : "address", login.loginServerId.c_str());
    return false;
}

Endpoint FindInCloud(const LoginParam& login)
{
    const NimbraOpenSDKComm::CNimbraOpenSDKData signIn;
    NimbraOpenSDKComm::CNimbraDDNS directory;
    NimbraOpenSDKComm::CNimbraDDNS::tagDeviceInfo device;
    if (directory.GetDeviceInfo(device, login.loginServerId, "") ||
        directory.GetDeviceInfo(device, "", login.loginServerId)) {
        PELLAR_LOG(Info, "[pel]", "CNimbraDDNS::GetDeviceInfo success. IP : %s, Port : %d, address : %s",
                   device.address.c_str(), device.port, login.loginServerId.c_str());
        return {device.address, device.port};
    }

    const ErrorCode error = Groundel::Error::GetLastError();
    PELLAR_LOG(Error, "[NimbraOpenSDKComm]",
               "Failed to CNimbraDDNS::GetDeviceInfo! address : %s, Error Module:%d, Error Code:%d.",
               login.loginServerId.c_str(), error.module, error.code);
    return {login.fallbackAddress, login.fallbackPort};
}

bool FindDevice(const LoginParam& login, Endpoint& endpoint, ErrorOut error)
{
    endpoint = {login.address, login.port};
    if (!ResolveHostName(endpoint.address, error))
        return false;

    if (login.loginMode == kCloudMode)
        endpoint = FindInCloud(login);
    else if (login.loginMode != kDirectMode && !FindThroughResolveServer(login, endpoint, error))
        return false;

    if (endpoint.address.empty() || BreaksFormat(endpoint.address) || endpoint.port == 0) {
        PELLAR_LOG(Warn, "[pel]", "Failed to resolve ip, loginMode : %d, LoginServerID : %s", login.loginMode,
                   login.loginServerId.c_str());
        return error.Fail(kNoConnectionString);
    }
    return true;
}

struct Pair {
    const char* key;
    std::string value;
};

/// A refusal is logged as written at the form's `location`.
std::string Join(std::initializer_list<Pair> pairs, ErrorOut error, const LogLocation& location)
{
    std::string text = "Driver=dev.orvan.sdk;";
    for (const auto& [key, value] : pairs) {
        if (BreaksFormat(value)) {
            PELLAR_LOG_AT(Warn, "[pel]", location,
                          "Failed to make the connection string, %s holds a semicolon or a NUL", key);
            error.Fail(kNoConnectionString);
            return {};
        }
        text.append(key).append("=").append(value).append(";");
    }
    // Cut to fit, it would lose UseTLS and CheckCert.
    if (text.size() > kMaxLength) {
        PELLAR_LOG_AT(Warn, "[pel]", location, "Failed to make the connection string, it is longer than %d characters",
                      static_cast<int>(kMaxLength));
        error.Fail(kNoConnectionString);
        return {};
    }
    return text;
}

std::string TcpForm(const LoginParam& login, const Endpoint& endpoint, const std::string& indexCode, ErrorOut error)
{
    return Join({{"Connect", "TCP/IP"},
                 {"Target", endpoint.address},
                 {"Port", IntToString(endpoint.port)},
                 {"Username", login.userName},
                 {"Password", login.password},
                 {"DeviceID", "1"},
                 {"DeviceModel", "1"},
                 {"IndexCode", indexCode},
                 {"UseTLS", IntToString(login.useTls)},
                 {"CheckCert", IntToString(login.checkCert)}},
                error, LOG4CXX_LOCATION);
}

std::string SerialPortForm(const LoginParam& login, const std::string& indexCode, ErrorOut error)
{
    return Join({{"Connect", "COM"},
                 {"Target", "COM" + IntToString(login.comPort)},
                 {"BaudRate", IntToString(login.baudRate)},
                 {"ECC", "0"},
                 {"DataBit", "8"},
                 {"StopBit", "1"},
                 {"DeployId", IntToString(login.deployId)},
                 {"DeviceModel", "1"},
                 {"IndexCode", indexCode}},
                error, LOG4CXX_LOCATION);
}

std::string RegistrationForm(const LoginParam& login, const std::string& indexCode, ErrorOut error)
{
    return Join({{"Connect", "Tavlink"},
                 {"DeployId", "1"},
                 {"DeviceModel", "1"},
                 {"IndexCode", indexCode},
                 {"Account", login.loginServerId}},
                error, LOG4CXX_LOCATION);
}

} // namespace

bool IsTcpLoginMode(int loginMode)
{
    return loginMode == kDirectMode || loginMode == kResolveBySerialMode || loginMode == kResolveByNameMode ||
           loginMode == kCloudMode;
}

std::string MakeVXRConnectURLString(const LoginParam& login, std::string& address, unsigned short& port, int& module,
                                    int& code, const std::string& indexCode)
{
    module = code = 0;
    address.clear();
    port = 0;

    const ErrorOut error{module, code};
    if (login.loginMode == kSerialPortMode)
        return SerialPortForm(login, indexCode, error);
    if (login.loginMode == kRegistrationMode)
        return RegistrationForm(login, indexCode, error);

    Endpoint endpoint;
    if (!IsTcpLoginMode(login.loginMode) || !FindDevice(login, endpoint, error))
        return {};
    std::string text = TcpForm(login, endpoint, indexCode, error);
    if (!text.empty()) {
        address = endpoint.address;
        port = endpoint.port;
    }
    return text;
}

} // namespace pel::utils
