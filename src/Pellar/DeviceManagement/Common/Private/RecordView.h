#pragma once

#include <QvNetSDK/QvNetSDK.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

/// Equal entries that lie side by side in a record.
struct RecordTable {
    std::size_t offset;
    std::size_t entrySize;
    std::size_t entries;
};

/// Reads the little-endian fields of a network-SDK record. It cannot leave the bytes that it was given: an attempt,
/// which no device can cause, throws `std::out_of_range`.
class RecordView {
public:
    explicit RecordView(std::string_view bytes) : bytes(bytes) {}

    std::uint8_t U8(std::size_t offset) const { return static_cast<std::uint8_t>(bytes.at(offset)); }
    std::uint16_t U16(std::size_t offset) const { return U8(offset) | U8(offset + 1) << 8; }
    std::uint32_t U32(std::size_t offset) const { return U16(offset) | std::uint32_t{U16(offset + 2)} << 16; }
    std::int32_t S32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

    /// The text in a field that need not end in a NUL.
    std::string Text(std::size_t offset, std::size_t width) const;
    std::string Name32(std::size_t offset) const;

    RecordView Entry(const RecordTable& table, std::size_t index) const;

private:
    std::string_view Field(std::size_t offset, std::size_t width) const;

    std::string_view bytes;
};

/// A record on the heap, zeroed, for the SDK to read or fill.
class RecordBuffer : public RecordView {
public:
    explicit RecordBuffer(std::size_t size) : RecordBuffer(std::vector<char>(size)) {}
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    char* Data() { return storage.data(); }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(storage.size()); }

    /// Zeroes the record but for its first word, which takes its size.
    void ResetWithSizeWord();

private:
    explicit RecordBuffer(std::vector<char> zeros) : RecordView({zeros.data(), zeros.size()}), storage(std::move(zeros))
    {}

    std::vector<char> storage;
};

/// The reply to `Layout::kCommand`. After a false result the SDK has the error.
template <class Layout>
class SdkReply : public RecordBuffer {
public:
    SdkReply() : RecordBuffer(Layout::kSize) {}

    bool Get(int userId, unsigned int channel)
    {
        std::uint32_t returned = 0;
        return NET_DVR_GetDVRConfig(userId, Layout::kCommand, static_cast<int>(channel), Data(), Size(), &returned);
    }

    /// For the commands that want the buffer to state its size.
    bool GetSized(int userId, unsigned int channel)
    {
        ResetWithSizeWord();
        return Get(userId, channel);
    }

    bool GetAbility(int userId)
    {
        return NET_DVR_GetDeviceAbility(userId, Layout::kCommand, nullptr, 0, Data(), Size());
    }
};

} // namespace pel
