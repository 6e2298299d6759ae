/*
 * Supplies Veda's wording to ScriptedVoice through one static VoiceScript. The script holds the
 * title-length limit, the fallback text and, for each VoiceRow, a list of plain lines and a list
 * of emoji-decorated alternatives that use placeholders such as {w}, {things}, {o}, {title}, {n},
 * {reminders} and {span}. The script is built on the first call, and every later call returns the
 * same object.
 */
#include "characters/VedaCharacter/VedaVoice.h"

namespace bramlo {

// The private ScriptedVoice hook. It takes maxTitleLength and fallback from VedaVoice.h, so
// shorten() and the script agree on the same 36-character limit.
const VoiceScript& VedaVoice::script() const {
    // A function-local static is initialised once, and C++ makes that initialisation thread-safe.
    // The reference returned below therefore stays valid for the whole program.
    static const VoiceScript lines{
        maxTitleLength,
        fallback,
        {
            {VoiceRow::summaryClear, {"Everything is clear."}, {"Everything is clear. You're all set. ✨"}},
            {VoiceRow::summaryWaiting,
             {"You have {w} {things} waiting."},
             {"You have {w} {things} lined up ✨", "All in order: {w} {things} on your list 📋"}},
            {VoiceRow::summaryOverdue,
             {"{w} {things} waiting, {o} past due."},
             {"{w} {things} waiting, {o} overdue. Let's tidy up ✨", "Quick brief: {w} {things}, {o} past due 🗂️"}},
            {VoiceRow::dueNow,
             {"It's time for “{title}”."},
             {"Right on time: “{title}” ✨", "A little reminder: “{title}” 💫"}},
            {VoiceRow::dueLate,
             {"“{title}” is still on your list."},
             {"“{title}” is still waiting for you 📌", "Gentle nudge: “{title}” ✨"}},
            {VoiceRow::missed,
             {"{n} {reminders} came due while you were away."},
             {"Welcome back. I kept {n} {reminders} for you ✨", "While you were out: {n} {reminders} 📋"}},
            {VoiceRow::snoozedTomorrow,
             {"I'll remind you tomorrow morning."},
             {"Tomorrow morning it is ✨", "Consider it moved to tomorrow 🌅"}},
            {VoiceRow::snoozedSpan,
             {"I'll remind you again in {span}."},
             {"Of course. Back in {span} ✨", "I'll check back in {span} ⏳"}},
            {VoiceRow::added, {"“{title}” is on your list."}, {"“{title}” is on your list ✨", "Noted: “{title}” 📝"}},
            {VoiceRow::quickAddPrompt,
             {"What would you like to add?"},
             {"What shall I add for you? ✨", "Tell me, and I'll take care of it 📝"}},
            {VoiceRow::completed, {"Marked as done."}, {"Beautifully done ✨", "One less thing on your plate 💐"}},
            {VoiceRow::welcome,
             {"I'm Veda, your personal assistant."},
             {"I'm Veda. I'll keep your day on track ✨", "Hello, I'm Veda. Shall we plan your day? 📅"}},
        },
    };
    return lines;
}

} // namespace bramlo
