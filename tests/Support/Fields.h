#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

/// A member of a structure, reached by its name and as text. An array is its numbers with commas between them.
struct Field {
    std::string Get() const;
    void Set(const std::string& text) const;

    /// A value made from `number`; for an array, from the numbers that count on from it in steps of `step`.
    std::string Sample(long number, int step = 1) const;

    bool IsText() const { return std::holds_alternative<std::string*>(address); }
    bool IsFlag() const { return std::holds_alternative<bool*>(address); }
    const char* Begin() const;
    const char* End() const;

    std::variant<int*, unsigned int*, unsigned char*, bool*, std::string*> address;
    std::size_t count = 1;
    std::string name = {};
};

using Fields = std::vector<Field>;

Fields operator+(Fields first, const Fields& second);

/// Names each field by the last word of its expression in the comma-separated list.
Fields Named(Fields fields, const std::string& expressions);

std::vector<std::string> WordsOf(const std::string& text);

template <class Type, class... Member>
Fields FieldsOf(const char* expressions, Member&... members)
{
    static_assert((std::is_same_v<Type, Member> && ...), "a field has the wrong type");
    return Named({Field{&members}...}, expressions);
}

#define INTS(...) FieldsOf<int>(#__VA_ARGS__, __VA_ARGS__)
#define UINTS(...) FieldsOf<unsigned int>(#__VA_ARGS__, __VA_ARGS__)
#define BYTES(...) FieldsOf<unsigned char>(#__VA_ARGS__, __VA_ARGS__)
#define FLAGS(...) FieldsOf<bool>(#__VA_ARGS__, __VA_ARGS__)
#define TEXTS(...) FieldsOf<std::string>(#__VA_ARGS__, __VA_ARGS__)
#define INT_ARRAY(member, count) Named({Field{static_cast<int(&)[count]>(member), count}}, #member)
