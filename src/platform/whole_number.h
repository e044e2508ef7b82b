// Reading a whole number from a word of text: the whole word, nothing
// before or after it, within the range of an int.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

enum class WholeNumber { ok, notANumber, outOfRange };

inline WholeNumber readWholeNumber(std::string_view word, int& value) {
    auto [end, err] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (err == std::errc::result_out_of_range) return WholeNumber::outOfRange;
    if (err != std::errc() || end != word.data() + word.size()) return WholeNumber::notANumber;
    return WholeNumber::ok;
}

// True when the word is a whole number from least to most.
inline bool readWholeNumberIn(std::string_view word, int least, int most, int& value) {
    int v = 0;
    if (readWholeNumber(word, v) != WholeNumber::ok || v < least || v > most) return false;
    value = v;
    return true;
}
