#pragma once

#include <Pellar/Private/Log.h>

#include <string>
#include <string_view>
#include <vector>

namespace pel {

/// The gateway's answer to one get document, in a buffer that belongs to this call alone.
class GatewayReply {
public:
    /// False if the gateway failed the call.
    explicit operator bool() const { return answered; }

    /// The reply up to its first NUL. Only an answered call has one.
    const char* Text() const { return buffer.data(); }

    /// False if the reply filled the whole buffer, so that no NUL ends it.
    bool Whole() const { return UpToNul().size() < buffer.size(); }

    std::string_view UpToNul() const;

private:
    friend GatewayReply ReadFromGateway(const std::string&, const std::string&, const LogLocation&);

    std::vector<char> buffer;
    bool answered = false;
};

/// Sends a get document and waits for the reply. A failure is logged at `at` and its pair stored as the thread's
/// last error; an index code that holds a NUL fails so before the gateway is called. Throws `std::bad_alloc` if the
/// reply buffer cannot be had.
GatewayReply ReadFromGateway(const std::string& indexCode, const std::string& request, const LogLocation& at);

/// Reports a reply that the class could not read: stores the gateway's last pair and logs the reply, its passwords
/// masked, at `at`.
void RefuseReply(const std::string& indexCode, const GatewayReply& reply, const LogLocation& at);

/// Reports a set document that could not be printed, since the text of `field` in `className` holds a character
/// that XML cannot carry: stores (0, 3) and logs at `at`, showing neither the text nor the index code.
void RefuseText(const char* className, const std::string& field, const LogLocation& at);

/// Sends a set document. A failure's pair is stored as the thread's last error. An index code that holds a NUL is
/// refused as by `ReadFromGateway`, the line logged at `at`.
bool WriteToGateway(const std::string& indexCode, const std::string& document, const LogLocation& at);

} // namespace pel
