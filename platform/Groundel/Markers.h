#pragma once

namespace Groundel {

/// Forbids copying of the class that derives from it.
class CNoncopyable {
public:
    CNoncopyable(const CNoncopyable&) = delete;
    CNoncopyable& operator=(const CNoncopyable&) = delete;

protected:
    CNoncopyable() = default;
    ~CNoncopyable() = default;
};

/// Marks a class that is not safe between threads as a whole; its members say what they guarantee.
class CNonThreadSafe {};

} // namespace Groundel
