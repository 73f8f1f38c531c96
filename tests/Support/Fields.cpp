/*
 * Reads and writes members of different types through one text form, so that tests can handle a
 * structure as a list of fields. A `Field` only points into the structure, which therefore has to
 * outlive it. Numbers and flags travel as decimal numbers with commas between array elements, and
 * strings travel as they are.
 */
#include <Support/Fields.h>

#include <iterator>
#include <sstream>

std::string Field::Get() const
{
    std::ostringstream text;
    const auto print = [&](const auto* values) {
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<decltype(values), const std::string*>)
                text << values[i];
            else
                text << (i ? "," : "") << +values[i];
        }
    };
    std::visit(print, address);
    return text.str();
}

void Field::Set(const std::string& text) const
{
    const auto assign = [&](auto* values) {
        using Type = std::remove_pointer_t<decltype(values)>;
        if constexpr (std::is_same_v<Type, std::string>) {
            *values = text;
        } else {
            std::istringstream numbers(text);
            std::string number;
            // A text with fewer numbers than the array leaves the remaining elements unchanged,
            // and surplus numbers are ignored.
            for (std::size_t i = 0; i < count && std::getline(numbers, number, ','); ++i)
                values[i] = static_cast<Type>(std::stol(number));
        }
    };
    std::visit(assign, address);
}

std::string Field::Sample(long number, int step) const
{
    std::string text = std::to_string(number);
    // Three elements from 5 in steps of 2 give "5,7,9".
    for (std::size_t i = 1; i < count; ++i)
        text += ',' + std::to_string(number += step);
    return text;
}

const char* Field::Begin() const
{
    return std::visit([](auto* values) { return reinterpret_cast<const char*>(values); }, address);
}

const char* Field::End() const
{
    return std::visit([this](auto* values) { return reinterpret_cast<const char*>(values + count); }, address);
}

Fields operator+(Fields first, const Fields& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Fields Named(Fields fields, const std::string& expressions)
{
    std::istringstream list(expressions);
    for (Field& field : fields) {
        std::getline(list, field.name, ',');
        // "params.door.name" becomes "name". Where there is no dot or blank, npos + 1 wraps to 0
        // and nothing is erased.
        field.name.erase(0, field.name.find_last_of(". ") + 1);
    }
    return fields;
}

std::vector<std::string> WordsOf(const std::string& text)
{
    std::istringstream words(text);
    return {std::istream_iterator<std::string>(words), {}};
}
