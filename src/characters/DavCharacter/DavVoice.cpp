/*
 * Supplies Dav's robot-themed lines to the ScriptedVoice base through script(). The table starts
 * with DavVoice's title limit and its "Beep." fallback. It then pairs each VoiceRow with one plain
 * line and a list of one or two emoji variants. These are templates with braced placeholders such
 * as {w}, {o}, {title}, {n} and {span}.
 */
#include "characters/DavCharacter/DavVoice.h"

namespace bramlo {

const VoiceScript& DavVoice::script() const {
    // This is a function-local static, built once on the first call with thread-safe
    // initialisation. It lives until the program ends, so callers may keep the returned reference.
    static const VoiceScript lines{
        maxTitleLength,
        fallback,
        {
            {VoiceRow::summaryClear, {"Systems clear."}, {"Systems clear. Nice work. 🤖"}},
            {VoiceRow::summaryWaiting,
             {"{w} {things} waiting."},
             {"{w} {things} waiting. 🤖", "Scan complete: {w} {things} queued 🔎"}},
            {VoiceRow::summaryOverdue,
             {"{w} {things} waiting, {o} overdue."},
             {"{w} {things} waiting, {o} overdue 🤖", "Scan: {w} {things}, {o} overdue ⚡"}},
            {VoiceRow::dueNow,
             {"“{title}” is due now."},
             {"“{title}” is due now. 🔔", "Beep boop! Time for “{title}” 🔔"}},
            {VoiceRow::dueLate,
             {"“{title}” is still waiting."},
             {"“{title}” is still waiting. 🤖", "Beep! “{title}” still needs you 👀"}},
            {VoiceRow::missed,
             {"You missed {n} {reminders}."},
             {"You missed {n} {reminders}. 🤖", "Welcome back! {n} {reminders} queued 📋"}},
            {VoiceRow::snoozedTomorrow,
             {"I'll remind you tomorrow."},
             {"I'll remind you tomorrow. 🌙", "Moved to tomorrow. Beep! 🌙"}},
            {VoiceRow::snoozedSpan,
             {"I'll scan again in {span}."},
             {"I'll scan again in {span}. 🤖", "Rescheduled: back in {span} ⏰"}},
            {VoiceRow::added, {"Added “{title}”."}, {"Added “{title}”. 🤖", "Queued: “{title}” 📋"}},
            {VoiceRow::quickAddPrompt,
             {"What should I add?"},
             {"What should I add? 🤖", "Ready to log a new task 📝"}},
            {VoiceRow::completed,
             {"Done. Systems updated."},
             {"Done. Systems updated. 🤖", "Task cleared. Beep boop! ✅"}},
            {VoiceRow::welcome,
             {"I'm Dav, your assistant."},
             {"I'm Dav, your assistant. 🤖", "Hi, I'm Dav! Systems ready 👋"}},
        },
    };
    // Every call returns this same table object.
    return lines;
}

} // namespace bramlo
