#include <Pellar/Private/CachedEvent.h>

#include <cstring>
#include <new>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace pel {
namespace {

std::string_view BytesAt(const char* data, std::uint32_t length)
{
    return data ? std::string_view(data, length) : std::string_view();
}

// Smaller pictures come from the heap; a mapping takes whole pages.
constexpr std::size_t kLeastMapped = std::size_t{64} << 10;

char* Allocate(std::size_t size)
{
#ifndef _WIN32
    if (size >= kLeastMapped) {
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
    }
#endif
    return size == 0 ? nullptr : new (std::nothrow) char[size];
}

} // namespace

void PictureDeleter::operator()(char* bytes) const
{
#ifndef _WIN32
    if (size >= kLeastMapped) {
        munmap(bytes, size);
        return;
    }
#endif
    delete[] bytes;
}

PictureBytes CachedEvent::CopyPicture(std::string_view bytes, char*& data, std::uint32_t& length)
{
    PictureBytes copy(Allocate(bytes.size()), PictureDeleter{bytes.size()});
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

} // namespace pel
