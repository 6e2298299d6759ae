#pragma once

// A stand-in for the desktop's mail program in the custom-buddy request: it
// records every draft handed to it and answers as told, at once or when the
// test releases the answer, as xdg-open does once it has tried a program.

#include "BramloApp/settings/CustomBuddyRequest.h"

#include <QUrl>

#include <functional>
#include <string>
#include <vector>

namespace bramlo::testing {

struct FakeMail {
    // Where the drafts go: a real-looking address, not the unconfigured build's.
    std::string address = "buddies@example.org";
    // Whether a mail program takes the drafts.
    bool opens = true;
    // Answer only when answerNow() is called, as a slow opener would.
    bool holdsAnswers = false;

    std::vector<QUrl> drafts;
    std::vector<std::function<void(bool)>> heldAnswers;

    CustomBuddyRequest::Mail mail() {
        return {address, [this](const QUrl& url, std::function<void(bool)> answer) {
                    drafts.push_back(url);
                    if (holdsAnswers) heldAnswers.push_back(std::move(answer));
                    else answer(opens);
                }};
    }
    void answerNow() {
        std::vector<std::function<void(bool)>> answers = std::move(heldAnswers);
        heldAnswers.clear();
        for (const auto& answer : answers) answer(opens);
    }
};

} // namespace bramlo::testing
