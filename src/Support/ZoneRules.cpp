#include "Support/ZoneRules.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>

namespace bramlo {
namespace {

// The offsets a zone file may hold: within a day and two hours of UTC.
constexpr int lowestOffset = -89999;
constexpr int highestOffset = 93599;
constexpr std::int64_t offsetReach = 26 * 3600;

// The footer's changes up to 2200 are listed on load, so that the years
// reminders fall in are read the quick way (a binary search).
constexpr std::int64_t footerListedUntil = 7'258'118'400; // 2200-01-01T00:00Z

// Zone files are a few kilobytes; anything far larger isn't one.
constexpr std::streamsize largestZoneFile = 4 << 20;

class BigEndianReader {
public:
    explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::size_t count) const { return bytes_.size() - at_ >= count; }
    void skip(std::size_t count) { at_ += count; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }
    // A two's-complement integer of 4 or 8 bytes.
    std::int64_t integer(std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) value = (value << 8) | byte();
        if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return static_cast<std::int64_t>(value);
    }
    std::string_view rest() const { return bytes_.substr(at_); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

struct Header {
    char version = 0;
    std::size_t utIndicatorCount = 0;
    std::size_t standardIndicatorCount = 0;
    std::size_t leapCount = 0;
    std::size_t transitionCount = 0;
    std::size_t typeCount = 0;
    std::size_t designationBytes = 0;

    // Bytes of the data block that follows, with times of the given width.
    std::size_t dataSize(std::size_t timeWidth) const {
        return transitionCount * (timeWidth + 1) + typeCount * 6 + designationBytes + leapCount * (timeWidth + 4) +
               standardIndicatorCount + utIndicatorCount;
    }
};

std::optional<Header> readHeader(BigEndianReader& reader) {
    if (!reader.has(44) || reader.rest().substr(0, 4) != "TZif") return std::nullopt;
    reader.skip(4);
    Header header;
    header.version = static_cast<char>(reader.byte());
    reader.skip(15);
    header.utIndicatorCount = static_cast<std::uint32_t>(reader.integer(4));
    header.standardIndicatorCount = static_cast<std::uint32_t>(reader.integer(4));
    header.leapCount = static_cast<std::uint32_t>(reader.integer(4));
    header.transitionCount = static_cast<std::uint32_t>(reader.integer(4));
    header.typeCount = static_cast<std::uint32_t>(reader.integer(4));
    header.designationBytes = static_cast<std::uint32_t>(reader.integer(4));
    if (header.version != '\0' && header.version < '2') return std::nullopt;
    if (header.typeCount == 0 || header.designationBytes == 0) return std::nullopt;
    if (header.utIndicatorCount != 0 && header.utIndicatorCount != header.typeCount) return std::nullopt;
    if (header.standardIndicatorCount != 0 && header.standardIndicatorCount != header.typeCount) return std::nullopt;
    return header;
}

} // namespace

std::optional<ZoneRules> ZoneRules::fromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(largestZoneFile) + 1);
    file.read(bytes.data(), largestZoneFile + 1);
    if (file.bad() || file.gcount() > largestZoneFile) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return parse(bytes);
}

std::optional<ZoneRules> ZoneRules::parse(std::string_view bytes) {
    BigEndianReader reader(bytes);
    auto header = readHeader(reader);
    if (!header) return std::nullopt;
    std::size_t timeWidth = 4;
    if (header->version != '\0') {
        // Version 2 and later repeat the data with 64-bit times after the 32-bit block.
        if (!reader.has(header->dataSize(4))) return std::nullopt;
        reader.skip(header->dataSize(4));
        header = readHeader(reader);
        if (!header) return std::nullopt;
        timeWidth = 8;
    }
    // Files with leap seconds ("right/" zones) count time differently from the rest of the program.
    if (header->leapCount != 0) return std::nullopt;
    if (!reader.has(header->dataSize(timeWidth))) return std::nullopt;

    std::vector<std::int64_t> times(header->transitionCount);
    for (auto& time : times) time = reader.integer(timeWidth);
    if (std::adjacent_find(times.begin(), times.end(), std::greater_equal<>()) != times.end()) return std::nullopt;
    std::vector<std::uint8_t> typeIndices(header->transitionCount);
    for (auto& index : typeIndices) {
        index = reader.byte();
        if (index >= header->typeCount) return std::nullopt;
    }
    std::vector<int> typeOffsets(header->typeCount);
    for (auto& offset : typeOffsets) {
        const auto utcOffset = reader.integer(4);
        if (utcOffset < lowestOffset || utcOffset > highestOffset) return std::nullopt;
        offset = static_cast<int>(utcOffset);
        reader.skip(1); // is DST: the offset is all that matters here
        if (reader.byte() >= header->designationBytes) return std::nullopt;
    }
    reader.skip(header->designationBytes + header->standardIndicatorCount + header->utIndicatorCount);

    ZoneRules rules;
    if (header->version != '\0') {
        // The footer: a TZ string between two newlines, empty when there is no rule.
        const std::string_view rest = reader.rest();
        const auto close = rest.find('\n', 1);
        if (rest.empty() || rest.front() != '\n' || close == std::string_view::npos) return std::nullopt;
        const std::string_view text = rest.substr(1, close - 1);
        if (!text.empty()) {
            rules.footer_ = PosixZoneRule::parse(text);
            if (!rules.footer_) return std::nullopt;
        }
    }

    // Local time before the first transition is type 0's.
    rules.offsetBeforeFirst_ = typeOffsets[0];
    int current = rules.offsetBeforeFirst_;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const int offset = typeOffsets[typeIndices[i]];
        if (offset == current) continue;
        rules.transitions_.push_back(times[i]);
        rules.offsetsAfter_.push_back(offset);
        current = offset;
    }
    rules.footerFrom_ = times.empty() ? ZonePeriod::openBegin : times.back();
    rules.listFooterChanges();
    return rules;
}

void ZoneRules::listFooterChanges() {
    if (!footer_ || !footer_->observesDaylightSaving() || footerFrom_ == ZonePeriod::openBegin) return;
    int current = offsetsAfter_.empty() ? offsetBeforeFirst_ : offsetsAfter_.back();
    std::int64_t at = footerFrom_ + 1;
    while (at < footerListedUntil) {
        const ZonePeriod period = footer_->periodAt(at);
        if (period.offset != current) {
            transitions_.push_back(at);
            offsetsAfter_.push_back(period.offset);
            current = period.offset;
        }
        at = period.end;
    }
    footerFrom_ = at - 1;
}

ZonePeriod ZoneRules::periodAt(std::int64_t instant) const {
    if (footer_ && instant > footerFrom_) {
        ZonePeriod period = footer_->periodAt(instant);
        if (footerFrom_ != ZonePeriod::openBegin) period.begin = std::max(period.begin, footerFrom_ + 1);
        return period;
    }
    const auto next = std::upper_bound(transitions_.begin(), transitions_.end(), instant);
    const auto index = static_cast<std::size_t>(std::distance(transitions_.begin(), next));
    ZonePeriod period;
    if (index > 0) {
        period.begin = transitions_[index - 1];
        period.offset = offsetsAfter_[index - 1];
    } else {
        period.offset = offsetBeforeFirst_;
    }
    if (index < transitions_.size()) {
        period.end = transitions_[index];
    } else if (footer_) {
        period.end = footerFrom_ + 1;
    }
    return period;
}

ZoneRules::WallTimeInstant ZoneRules::instantOf(std::int64_t wallSeconds) const {
    // Offsets stay within 26 hours of UTC, so the reading's instants lie in that
    // reach either side of it: try each period over the span, in order.
    ZonePeriod period = periodAt(wallSeconds - offsetReach);
    std::optional<ZonePeriod> previous;
    for (;;) {
        const std::int64_t candidate = wallSeconds - period.offset;
        if (candidate >= period.begin && candidate < period.end) return {candidate, false, candidate};
        // Read with neither the offset before a jump nor the one after: skipped.
        if (previous && candidate < period.begin && wallSeconds - previous->offset >= previous->end) {
            return {wallSeconds - previous->offset, true, period.begin};
        }
        if (period.end == ZonePeriod::openEnd || period.end > wallSeconds + offsetReach) break;
        const ZonePeriod following = periodAt(period.end);
        if (following.end <= period.end) break; // never loop on rules that don't move on
        previous = period;
        period = following;
    }
    // Not reached with offsets inside their reach; read it with the last offset seen.
    const std::int64_t instant = wallSeconds - period.offset;
    return {instant, false, instant};
}

} // namespace bramlo
