#include <Pellar/Private/CachedEvent.h>

#include <cstring>
#include <new>

namespace pel {
namespace {

std::string_view BytesAt(const char* data, std::uint32_t length)
{
    return data ? std::string_view(data, length) : std::string_view();
}

} // namespace

PictureBytes CachedEvent::CopyPicture(std::string_view bytes, char*& data, std::uint32_t& length)
{
    PictureBytes copy(bytes.empty() ? nullptr : static_cast<char*>(held::Take(bytes.size())));
    data = copy.get();
    length = copy ? static_cast<std::uint32_t>(bytes.copy(data, bytes.size())) : 0;
    return copy;
}

CachedEvent::CachedEvent(const struVxrEventInfo& source, const char* extraText)
    : struVxrEventInfo(source), extra(extraText ? extraText : "")
{
    SetPictures(BytesAt(source.PicData, source.PicDataLen), BytesAt(source.IDCardPicData, source.IDCardPicDataLen));
}

std::size_t CachedEvent::SizeOf(const struVxrEventInfo& source, const char* extraText)
{
    return sizeof(CachedEvent) + BytesAt(source.PicData, source.PicDataLen).size() +
           BytesAt(source.IDCardPicData, source.IDCardPicDataLen).size() + (extraText ? std::strlen(extraText) : 0);
}

void CachedEvent::SetPictures(std::string_view picture, std::string_view idCardPicture)
{
    pictureBytes = CopyPicture(picture, PicData, PicDataLen);
    idCardPictureBytes = CopyPicture(idCardPicture, IDCardPicData, IDCardPicDataLen);
}

void EventBatch::push_back(const VXR::struVxrEventInfo& source, const char* extraText)
{
    void* memory = held::Take(sizeof(Node));
    if (!memory)
        throw std::bad_alloc();
    Node* node = nullptr;
    try {
        node = new (memory) Node(source, extraText);
    } catch (...) {
        held::Give(memory);
        throw;
    }
    (last ? last->next : first) = node;
    last = node;
    ++count;
}

void EventBatch::splice(EventBatch&& later) noexcept
{
    if (later.empty())
        return;
    (last ? last->next : first) = std::exchange(later.first, nullptr);
    last = std::exchange(later.last, nullptr);
    count += std::exchange(later.count, 0);
}

void EventBatch::clear() noexcept
{
    for (Node* node = std::exchange(first, nullptr); node;) {
        Node* next = node->next;
        node->~Node();
        held::Give(node);
        node = next;
    }
    last = nullptr;
    count = 0;
}

} // namespace pel
