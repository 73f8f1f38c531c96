#include <KRT/KRT.h>

#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <thread>

int KRT_InetPton(const char* text, KRT_Address& address)
{
    for (const int family : {AF_INET, AF_INET6}) {
        if (inet_pton(family, text, &address.words[1]) == 1) {
            address.words[0] = family;
            return 0;
        }
    }
    return -1;
}

void KRT_Sleep(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int KRT_DeleteFile(const char* path)
{
    return unlink(path);
}
