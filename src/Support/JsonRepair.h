#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bramlo::JsonRepair {

struct Repaired {
    std::string text;
    // How many ill-formed sequences were replaced.
    std::size_t replaced = 0;
};

// The JSON text with every ill-formed UTF-8 sequence inside a string replaced
// by U+FFFD, one for each maximal subpart as Unicode recommends (so a cut-off
// sequence costs one mark, a stray byte one each), and so is every escaped
// surrogate that isn't half of a pair ("\ud83d" alone becomes one mark). A single damaged byte in
// one title would otherwise make the whole text unreadable. Bytes outside
// strings stay as they are: what is broken there is no character to mend.
Repaired replacingInvalidUtf8(std::string_view text);

// How many sequences the above would replace, without copying anything.
std::size_t invalidSequences(std::string_view text);

} // namespace bramlo::JsonRepair
