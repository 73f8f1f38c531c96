#include <Pellar/Private/CachedEvent.h>

#include <cstring>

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

} // namespace pel
