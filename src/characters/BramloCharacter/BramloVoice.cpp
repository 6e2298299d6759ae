/*
 * Gives the scripted voice Bramlo's line table. It is a single static script, built on the first
 * call, that holds the title length limit, the fallback text and one entry per voice row. Each row
 * pairs a first list with one line and a second list of cheekier alternatives. How a list and a
 * line are chosen is left to ScriptedVoice.
 */
#include "characters/BramloCharacter/BramloVoice.h"

namespace bramlo {

const VoiceScript& BramloVoice::script() const {
    // Fields follow the order in which VoiceScript declares them: the title limit, the fallback
    // and then the rows. Braced names such as {w}, {o}, {title}, {n} and {span} are left in the
    // text for the scripted voice to fill. Each row uses only its own placeholders; for example,
    // summaryOverdue uses {w}, {o} and {things}, while missed uses {n} and {reminders}.
    static const VoiceScript lines{
        maxTitleLength,
        fallback,
        {
            {VoiceRow::summaryClear,
             {"Nothing waiting."},
             {"Nothing waiting. Suspiciously tidy 👀", "Empty list. I'm almost impressed 😏"}},
            {VoiceRow::summaryWaiting,
             {"{w} {things} on your plate."},
             {"{w} {things} waiting. No pressure 😏", "{w} {things} lined up, champ 💪"}},
            {VoiceRow::summaryOverdue,
             {"{w} {things} waiting, {o} overdue."},
             {"{w} {things} waiting, {o} overdue. Bold strategy 😏",
              "{o} overdue out of {w} {things}. We should talk 👀"}},
            {VoiceRow::dueNow,
             {"“{title}” is up now."},
             {"Psst, “{title}” is due 👀", "“{title}”, now-ish would be great 😏"}},
            {VoiceRow::dueLate,
             {"“{title}” is still on the list."},
             {"Still haven't done “{title}”? Bold move.", "“{title}” is still waiting 😏",
              "Remember “{title}”? It remembers you."}},
            {VoiceRow::missed,
             {"{n} {reminders} came due while you were away."},
             {"Oh, you're back. {n} {reminders} noticed you left 👀",
              "{n} {reminders} waited. I didn't touch a thing 🙃"}},
            {VoiceRow::snoozedTomorrow,
             {"I'll bring it up again tomorrow."},
             {"Tomorrow, then. Future you will love this 😏"}},
            {VoiceRow::snoozedSpan,
             {"Back in {span}."},
             {"Fine, {span}. Not a minute more 😏", "Snoozed for {span}. I'm counting ⏰"}},
            {VoiceRow::added,
             {"Got it: “{title}”."},
             {"“{title}” is on the list. No take-backs 😏", "Added “{title}”. Now you have to do it 👀"}},
            {VoiceRow::quickAddPrompt,
             {"What do you want to add?"},
             {"Go on, what are we forgetting? 😏", "Hit me with it ✍️"}},
            {VoiceRow::completed,
             {"Done."},
             {"Done! Look at you go 🎉", "Checked off. Who even are you? 😎", "Done already? Show-off ✨"}},
            {VoiceRow::welcome, {"Hi, I'm Bramlo."}, {"Hi! I'm Bramlo 👋 I'll keep an eye on your to-dos."}},
        },
    };
    // The same static is returned on every call, so the reference never dangles.
    return lines;
}

} // namespace bramlo
