#pragma once

#include <string>
#include <vector>

// Each reads the decimal number at the start of a text, after white space and one sign, whatever the locale. A text
// without one, or with one out of range, gives 0.
namespace pel {

int StringToInt(const std::string& text);

/// A minus sign negates modulo 2 to the 32nd.
unsigned int StringToUInt(const std::string& text);

/// True for the number 1 only.
bool StringToBool(const std::string& text);

/// Replaces `out` by the numbers between the commas. Empty pieces are skipped.
void SplitIntList(std::vector<int>& out, const std::string& text);

} // namespace pel
