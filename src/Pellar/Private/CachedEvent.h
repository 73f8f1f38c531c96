#pragma once

#include <Pellar/Private/HeldMemory.h>

#include <VXR/VXR.h>

#include <boost/container/deque.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace pel {

/// Bytes in held memory, which a gateway thread takes and another thread gives back.
struct GiveBack {
    void operator()(char* bytes) const noexcept { held::Give(bytes); }
};
using PictureBytes = std::unique_ptr<char[], GiveBack>;

/// A text in held memory.
using HeldText = std::basic_string<char, std::char_traits<char>, held::Allocator<char>>;

/// An event that owns its pictures and its extra text, all in held memory. A picture for which there is no memory is
/// left out.
class CachedEvent : public VXR::struVxrEventInfo {
public:
    /// All zero.
    CachedEvent() : struVxrEventInfo{} {}
    CachedEvent(const struVxrEventInfo& source, const char* extraText);

    std::string_view Picture() const { return {PicData, PicDataLen}; }
    std::string_view IdCardPicture() const { return {IDCardPicData, IDCardPicDataLen}; }

    /// Copies the bytes. An empty picture is a null pointer with length 0.
    void SetPictures(std::string_view picture, std::string_view idCardPicture);

    /// The memory that a record made from this event takes at most, and that this record takes.
    static std::size_t SizeOf(const struVxrEventInfo& source, const char* extraText);
    std::size_t Size() const { return sizeof(CachedEvent) + PicDataLen + IDCardPicDataLen + extra.size(); }

    HeldText extra;

private:
    static PictureBytes CopyPicture(std::string_view bytes, char*& data, std::uint32_t& length);

    // Held apart from the record's own pointers, which a host's callback could overwrite.
    PictureBytes pictureBytes;
    PictureBytes idCardPictureBytes;
};

/// Events in their order of arrival. They lie in blocks of held memory, which the gateway thread that queues an event
/// may take and the writer gives back: freed one by one from the heap, a saved batch would keep the writing thread
/// waiting for the heap's lock, which the gateway threads hold for most of a burst.
using EventBatch = boost::container::deque<CachedEvent, held::Allocator<CachedEvent>,
                                           boost::container::deque_options_t<boost::container::block_size<64>>>;

} // namespace pel
