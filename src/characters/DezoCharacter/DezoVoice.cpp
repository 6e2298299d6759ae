/*
 * Supplies Dezo's soft, cat-themed lines to the ScriptedVoice base through script(). The table
 * starts with DezoVoice's title limit and its "Mew." fallback. It then pairs each VoiceRow with
 * one plain line and a list of emoji variants. The list holds one variant for summaryClear and two
 * for every other row. The templates use braced placeholders such as {w}, {o}, {title}, {n} and
 * {span}.
 */
#include "characters/DezoCharacter/DezoVoice.h"

namespace bramlo {

const VoiceScript& DezoVoice::script() const {
    // This is a function-local static, built once on the first call with thread-safe
    // initialisation. It lives until the program ends, so callers may keep the returned reference.
    static const VoiceScript lines{
        maxTitleLength,
        fallback,
        {
            {VoiceRow::summaryClear, {"Nothing is waiting."}, {"All clear. Time for a stretch 🐾"}},
            {VoiceRow::summaryWaiting,
             {"{w} {things} waiting for you."},
             {"{w} {things} waiting, one paw at a time 🐾", "I've lined up {w} {things} for you 🌿"}},
            {VoiceRow::summaryOverdue,
             {"{w} {things} waiting, {o} overdue."},
             {"{w} {things} waiting, {o} a little late 🐾", "Let's start small: {w} {things}, {o} overdue 🌿"}},
            {VoiceRow::dueNow,
             {"A gentle reminder: “{title}”."},
             {"Soft paw tap: “{title}” 🐾", "Mrrp, it's time for “{title}” 🐱"}},
            {VoiceRow::dueLate,
             {"“{title}” is still waiting for you."},
             {"“{title}” is still curled up, waiting 🐾", "No rush, but “{title}” is still here 🌿"}},
            {VoiceRow::missed,
             {"{n} {reminders} passed while you were away."},
             {"Welcome back. {n} {reminders} waited for you 🐾",
              "I kept {n} {reminders} warm while you were gone 🧶"}},
            {VoiceRow::snoozedTomorrow,
             {"We'll pick it up tomorrow."},
             {"Tomorrow, then. Rest easy 🌙", "Tucked away until tomorrow 💤"}},
            {VoiceRow::snoozedSpan,
             {"I'll come back in {span}."},
             {"Back in {span}. Rest a little 🌿", "I'll curl up for {span}, then tap you again 🐾"}},
            {VoiceRow::added,
             {"I've noted “{title}”."},
             {"Tucked “{title}” into your plan 🌿", "Noted with a soft paw: “{title}” 🐾"}},
            {VoiceRow::quickAddPrompt,
             {"What would you like to plan?"},
             {"What shall we plan next? 🌿", "Tell me, and I'll write it down 📓"}},
            {VoiceRow::completed, {"That's done."}, {"All done. Purr-fect 🐾", "One less thing. Time for a nap? 😴"}},
            {VoiceRow::welcome,
             {"I'm Dezo, your gentle planner."},
             {"Hi, I'm Dezo. Let's plan gently 🐾", "Mew! I'm Dezo, here to keep your days soft 🌸"}},
        },
    };
    // Every call returns this same table object.
    return lines;
}

} // namespace bramlo
