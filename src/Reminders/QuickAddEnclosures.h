#pragma once

#include "Reminders/QuickAddText.h"

#include <unicode/unistr.h>

namespace bramlo::QuickAddEnclosures {

// Whether a word inside brackets only introduced the phrase cut out of them ("by", "at").
using IsFiller = bool (*)(const icu::UnicodeString& text, const QuickAddUnicode::Piece& word);

// The text with every pair of brackets or quotes ((), [], {}, "", '', “”, ‘’,
// «») that held nothing but cut phrases (each a `gap` marker), punctuation and
// filler words replaced by one gap: "submit expenses (by <gap>)" becomes
// "submit expenses <gap>". Pairs nest; a pair that held anything else stays,
// and so does a mark that pairs with none, unless it is the last one left
// open and all after it is cut ("(by <gap>" at the end). A straight or curly
// apostrophe inside a word ("Tom's") is no quote.
icu::UnicodeString withoutEmptied(const icu::UnicodeString& text, char16_t gap, IsFiller isFiller);

} // namespace bramlo::QuickAddEnclosures
