/*
 * Supplies Dado's wording to ScriptedVoice. For each VoiceRow it gives a plain line and a list of
 * decorated alternatives, with {placeholders} filled in elsewhere. The script also carries the
 * title-length limit and the fallback "Yo.". It is built once, as a static, and shared by every
 * caller and every ZoveVoice instance.
 */
#include "characters/ZoveCharacter/ZoveVoice.h"

namespace bramlo {

// The override is private, so only ScriptedVoice reaches it. maxTitleLength here is the same
// constant that ZoveVoice::shorten uses.
const VoiceScript& ZoveVoice::script() const {
    // The static initialisation runs once and is thread-safe under C++ rules, so returning a
    // reference to it never dangles.
    static const VoiceScript lines{
        maxTitleLength,
        fallback,
        {
            {VoiceRow::summaryClear, {"Nothing in the queue."}, {"Zero open tickets. Ship it 🚀"}},
            {VoiceRow::summaryWaiting,
             {"{w} {things} in the queue."},
             {"{w} {things} in the backlog ☕", "git status: {w} {things} pending 💻"}},
            {VoiceRow::summaryOverdue,
             {"{w} {things} in the queue, {o} overdue."},
             {"{w} {things} queued, {o} past deadline 🐛", "Build report: {w} {things}, {o} failing 🔥"}},
            {VoiceRow::dueNow, {"Time for “{title}”."}, {"Ping: “{title}” ☕", "New task on the stack: “{title}” 💻"}},
            {VoiceRow::dueLate,
             {"“{title}” is still open."},
             {"“{title}” is still in the backlog 👀", "Friendly bump on “{title}” 🔁"}},
            {VoiceRow::missed,
             {"{n} {reminders} came in while you were away."},
             {"Back online? {n} {reminders} in your inbox 📬", "While you were AFK: {n} {reminders} 👀"}},
            {VoiceRow::snoozedTomorrow,
             {"Deferred until tomorrow."},
             {"Pushed to tomorrow's sprint 🌙", "Deferred to tomorrow. Future you's problem 😎"}},
            {VoiceRow::snoozedSpan,
             {"I'll ping you again in {span}."},
             {"Snoozed for {span}. Back to code ☕", "Retry scheduled in {span} ⏱️"}},
            {VoiceRow::added,
             {"Added “{title}” to the queue."},
             {"Pushed “{title}” to the queue 📥", "Committed “{title}” 💾"}},
            {VoiceRow::quickAddPrompt,
             {"What should I add to the queue?"},
             {"New ticket? Type away ⌨️", "What are we shipping next? 🚀"}},
            {VoiceRow::completed, {"Done and closed."}, {"Merged. Queue's lighter ✅", "Ticket closed. Nice commit 🎉"}},
            {VoiceRow::welcome,
             {"I'm Dado, your coding buddy."},
             {"Hey, I'm Dado. Coffee's on, let's ship ☕", "I'm Dado. I'll keep your backlog in check 💻"}},
        },
    };
    return lines;
}

} // namespace bramlo
