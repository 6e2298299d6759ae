#pragma once

#include <unicode/unistr.h>

namespace bramlo::QuickAddMentions {

// Whether a date phrase, already lowercased, mentions a time of day or a day:
// exactly where QuickAddParser::timePattern() and dayPattern() find a match.
// The parser asks this of every phrase it takes. In ASCII, where case plays
// no part once the phrase is lowercased, the patterns' alternatives are
// checked by hand; a case-insensitive ICU search through the long list of day
// words cost more than all the rest of a parse. Any other phrase goes to ICU.
bool mentionsTime(const icu::UnicodeString& lowercasePhrase);
bool mentionsDay(const icu::UnicodeString& lowercasePhrase);

} // namespace bramlo::QuickAddMentions
