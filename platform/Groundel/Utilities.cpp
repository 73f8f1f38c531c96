#include <Groundel/Utilities.h>

#include <netdb.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>

namespace Groundel {

std::string FileUtil::GetCurExeDirUtf8()
{
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).remove_filename().string();
}

std::vector<std::string> NetDriveUtil::GetAddressByName(const std::string& name)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (name.find('\0') != std::string::npos || getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0)
        return {};
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, freeaddrinfo);

    std::vector<std::string> addresses;
    for (const int family : {AF_INET, AF_INET6}) {
        for (const addrinfo* entry = list.get(); entry; entry = entry->ai_next) {
            char text[NI_MAXHOST];
            if (entry->ai_family == family &&
                getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
                addresses.emplace_back(text);
        }
    }
    return addresses;
}

std::string StringUtil::StringReplace(const char* text, const std::string& pattern, const std::string& replacement)
{
    std::string_view rest = text;
    std::string result;
    for (std::size_t at = 0; !pattern.empty() && (at = rest.find(pattern)) != std::string_view::npos;) {
        result.append(rest.substr(0, at)).append(replacement);
        rest.remove_prefix(at + pattern.size());
    }
    result.append(rest);
    return result;
}

NET_DVR_TIME TimeUtil::TimeT2DVRTime(std::int64_t seconds)
{
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

} // namespace Groundel
