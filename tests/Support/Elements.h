/*
 * Turns elements of the library's lists into short texts, so that a test can compare whole lists
 * and a failure prints readable values. The `Show` overloads choose the fields and their order,
 * and `Joined` writes them out.
 */
#pragma once

#include <Pellar/Pellar.h>

#include <sstream>
#include <string>
#include <vector>

// Elements as texts for comparing: all fields in order, with "|" between them.

template <class... Value>
std::string Joined(const Value&... values)
{
    std::ostringstream text;
    ((text << '|' << values), ...);
    // Each value brings a "|" in front, and the first one is cut off: 3, "a" and true give
    // "|3|a|1" and then "3|a|1". At least one value is needed, since substr(1) throws on an empty
    // text.
    return text.str().substr(1);
}

inline std::string Show(const pel::DeviceSDKComm::ChannelStruct& e)
{
    return Joined(e.id, e.name, e.kind, e.configured, e.online);
}

inline std::string Show(const pel::DeviceSDKComm::AlarmInputStruct& e)
{
    return Joined(e.id, e.name, e.kind, e.enabled, e.linkedChannel);
}

inline std::string Show(const pel::DeviceSDKComm::OutputStruct& e)
{
    return Joined(e.id, e.firstId, e.kind, e.enabled, e.available);
}

inline std::string Show(const pel::DeviceSDKComm::ZoneStruct& e)
{
    return Joined(e.id, e.name, e.enabled, e.subsystem);
}

inline std::string Show(const pel::DeviceSDKComm::LinkedElementStruct& e)
{
    return Joined(e.id, e.name, e.link, e.enabled);
}

inline std::string Show(const pel::DeviceSDKComm::WallElementStruct& e)
{
    return Joined(e.id, e.name, e.enabled, e.flag);
}

/// A door, a partition or an alarm output.
template <class Element>
std::string Show(const Element& element)
{
    // The binding compiles only for types with exactly three members. Larger elements need an
    // overload of their own, which is preferred to this template.
    const auto& [id, name, enabled] = element;
    return Joined(id, name, enabled);
}

template <class Element>
std::vector<std::string> Show(const std::vector<Element>& elements)
{
    std::vector<std::string> texts;
    texts.reserve(elements.size());
    for (const Element& element : elements)
        texts.push_back(Show(element));
    return texts;
}
