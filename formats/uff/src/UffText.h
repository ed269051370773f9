// Small text helpers shared by the reader and the writer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace uff::detail {

std::string_view TrimBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// The bytes as UTF-8: unchanged when they are valid UTF-8, else read as Latin-1.
std::string ToUtf8(std::string_view bytes);

// The longest prefix of UTF-8 text of at most maxBytes that does not cut a character.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

// Column slice [first, first + width) of a line; shorter (or empty) past its end.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t width);

std::optional<long long> ParseInteger(std::string_view text); // blanks around allowed; blank is 0
std::optional<double> ParseReal(std::string_view text);       // blanks around allowed; blank is 0

} // namespace uff::detail
