// TodoList::clean: the title clean-up shared by adding and renaming.

#include "Todos/TodoList.h"

#include "Support/Text.h"

#include <array>

namespace bramlo {
namespace {

// The line breaks, as UTF-8: LF, VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH
// SEPARATOR. Each is a character of its own (only CR LF pairs up, and an empty
// piece between the two is dropped anyway), so splitting at every one of them
// splits exactly at the line-break characters. Their lead bytes never occur
// inside another UTF-8 sequence, so a plain byte search finds only real ones.
constexpr std::array<std::string_view, 7> lineBreaks{"\n",       "\v",           "\f",          "\r",
                                                     "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};

// Length of the line break that starts at `position`, or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t position) {
    for (const std::string_view lineBreak : lineBreaks) {
        if (text.substr(position, lineBreak.size()) == lineBreak) return lineBreak.size();
    }
    return 0;
}

} // namespace

std::string TodoList::clean(std::string_view title) {
    std::string joined;
    joined.reserve(title.size());
    std::size_t pieceStart = 0;
    const auto endPiece = [&](std::size_t pieceEnd) {
        if (pieceEnd == pieceStart) return; // empty pieces are dropped
        if (!joined.empty()) joined.push_back(' ');
        joined.append(title.substr(pieceStart, pieceEnd - pieceStart));
    };
    for (std::size_t i = 0; i < title.size();) {
        const std::size_t breakLength = lineBreakAt(title, i);
        if (breakLength == 0) {
            ++i;
            continue;
        }
        endPiece(i);
        i += breakLength;
        pieceStart = i;
    }
    endPiece(title.size());
    return Text::trimmed(joined);
}

} // namespace bramlo
