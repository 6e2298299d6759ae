#pragma once

// Compiled zone files (TZif, RFC 8536) made up in memory, so tests can give the
// zone reader exactly the data a case needs.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bramlo::testing {

inline std::string bigEndian(std::int64_t value, int width) {
    std::string bytes;
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) {
        bytes += static_cast<char>((static_cast<std::uint64_t>(value) >> shift) & 0xff);
    }
    return bytes;
}

struct ZoneFileContents {
    std::vector<int> typeOffsets{0};                       // type 0 also holds before the first transition
    std::vector<std::pair<std::int64_t, int>> transitions; // instant, index of its type
    std::optional<std::string> footer;                     // none: a version 1 file
    int leapSeconds = 0;
};

// A zone file holding the contents. A version 2 file's 32-bit block lists no
// transitions, which readers of the 64-bit block never look at anyway.
inline std::string zoneFile(const ZoneFileContents& contents) {
    const auto header = [&](char version, std::size_t transitions) {
        return std::string("TZif") + version + std::string(15, '\0') + bigEndian(0, 4) + bigEndian(0, 4) +
               bigEndian(contents.leapSeconds, 4) + bigEndian(static_cast<std::int64_t>(transitions), 4) +
               bigEndian(static_cast<std::int64_t>(contents.typeOffsets.size()), 4) + bigEndian(4, 4);
    };
    const auto block = [&](int timeWidth, bool withTransitions) {
        std::string bytes;
        if (withTransitions) {
            for (const auto& [instant, type] : contents.transitions) bytes += bigEndian(instant, timeWidth);
            for (const auto& [instant, type] : contents.transitions) bytes += static_cast<char>(type);
        }
        for (int offset : contents.typeOffsets) bytes += bigEndian(offset, 4) + std::string(2, '\0');
        bytes += std::string("UTC", 4);
        for (int i = 0; i < contents.leapSeconds; ++i)
            bytes += bigEndian(78796800 + i, timeWidth) + bigEndian(i + 1, 4);
        return bytes;
    };
    if (!contents.footer) return header('\0', contents.transitions.size()) + block(4, true);
    return header('2', 0) + block(4, false) + header('2', contents.transitions.size()) + block(8, true) + "\n" +
           *contents.footer + "\n";
}

inline std::string zoneFileWithFooter(const std::string& footer) {
    ZoneFileContents contents;
    contents.footer = footer;
    return zoneFile(contents);
}

} // namespace bramlo::testing
