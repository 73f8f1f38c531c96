#include <Pellar/DeviceManagement/Common/Private/RecordView.h>

#include <Pellar/DeviceManagement/Common/Private/DeviceSDKCommUtils.h>
#include <Pellar/Private/FixedText.h>

#include <algorithm>
#include <stdexcept>

namespace pel {

std::string RecordView::Text(std::size_t offset, std::size_t width) const
{
    return std::string(UpToNul(Field(offset, width)));
}

std::string RecordView::Name32(std::size_t offset) const
{
    return Name32ToString(Field(offset, 32).data());
}

RecordView RecordView::Entry(const RecordTable& table, std::size_t index) const
{
    const RecordView all(Field(table.offset, table.entrySize * table.entries));
    return RecordView(all.Field(table.entrySize * index, table.entrySize));
}

std::string_view RecordView::Field(std::size_t offset, std::size_t width) const
{
    const std::string_view field = bytes.substr(offset, width);
    if (field.size() != width)
        throw std::out_of_range("a field lies outside its record");
    return field;
}

void RecordBuffer::ResetWithSizeWord()
{
    std::fill(storage.begin(), storage.end(), '\0');
    for (std::size_t i = 0; i < sizeof(std::uint32_t); ++i)
        storage.at(i) = static_cast<char>(Size() >> (8 * i));
}

} // namespace pel
