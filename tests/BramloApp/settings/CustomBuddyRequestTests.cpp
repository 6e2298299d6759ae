// The custom-buddy request's mail draft: built exactly, and decoded back by
// Qt's own URL reader to the subject and body as typed.

#include "BramloApp/settings/CustomBuddyRequest.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

// The subject appends the trimmed name after a colon. An empty or whitespace-only name gives the
// bare subject. The body shows "(you pick)" when there is no name.
TEST(CustomBuddyRequestTest, SubjectAndBodyFollowTheTrimmedName) {
    EXPECT_EQ(CustomBuddyRequest::subject(""), "Custom Bramlo buddy request");
    EXPECT_EQ(CustomBuddyRequest::subject(" \n\t "), "Custom Bramlo buddy request");
    EXPECT_EQ(CustomBuddyRequest::subject("  Biscuit \n"), "Custom Bramlo buddy request: Biscuit");
    EXPECT_EQ(CustomBuddyRequest::body("", "A cat"),
              "Buddy name: (you pick)\n\nWhat it looks like and how it talks:\nA cat\n");
    // The details go as typed, surrounding white space included.
    EXPECT_EQ(CustomBuddyRequest::body("\u00a0Biscuit ", "  A cat\nthat purrs \n"),
              "Buddy name: Biscuit\n\nWhat it looks like and how it talks:\n  A cat\nthat purrs \n\n");
}

TEST(CustomBuddyRequestTest, SendingNeedsMoreThanWhiteSpace) {
    // Whitespace here also covers Unicode: an em space plus a line separator counts as empty.
    for (const char* empty : {"", " ", "\n\n", " \t\r\n", "\u2003\u2028"})
        EXPECT_FALSE(CustomBuddyRequest::canSend(empty));
    for (const char* something : {".", "  a  ", "\n🐱\n"}) EXPECT_TRUE(CustomBuddyRequest::canSend(something));
}

// Only A–Z, a–z, 0–9 and "-._~" pass through unchanged. Everything else becomes %XX, space
// included as %20 rather than +, so an & or = in a name cannot split the query.
TEST(CustomBuddyRequestTest, TheLinkIsExactAndAllButUnreservedIsEncoded) {
    EXPECT_EQ(CustomBuddyRequest::mailLink("Bo & Co", "a+b=c"),
              "mailto:" + CustomBuddyRequest::requestAddress() +
                  "?subject=Custom%20Bramlo%20buddy%20request%3A%20Bo%20%26%20Co"
                  "&body=Buddy%20name%3A%20Bo%20%26%20Co%0A%0AWhat%20it%20looks%20like%20and%20how%20it%20talks%3A%0A"
                  "a%2Bb%3Dc%0A");
    EXPECT_EQ(CustomBuddyRequest::percentEncoded("AZaz09-._~ /?#[]@!$&'()*+,;=%\x7f"),
              "AZaz09-._~%20%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%25%7F");
    // Non-ASCII text is encoded byte by byte from UTF-8: two bytes for é, four for the emoji.
    EXPECT_EQ(CustomBuddyRequest::percentEncoded("é🐱"), "%C3%A9%F0%9F%90%B1");
}

// The cases carry characters that mean something in a query, ready-made escapes, CR LF and tabs,
// non-Latin script, and text shaped like extra fields. Each must decode to exactly the two items
// subject and body.
TEST(CustomBuddyRequestTest, DraftsDecodeBackToWhatWasTyped) {
    struct Case {
        std::string name;
        std::string details;
    };
    const std::vector<Case> cases{
        {"", "Just a cat"},
        {"Bo & Co", "a=b&c=d"},
        {"100% Biscuit", "50%20 off? #1 fan +plus+"},
        {"Zoë 🐶", "Orange fur 🧡, says \"woof\"\r\nand 'hi'\n\ttabbed"},
        {"?subject=evil", "&body=replaced&cc=someone@example.org"},
        {"漢字", "Ünïcödé / slashes \\ back\u2028line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " | " + c.details);
        const std::optional<QUrl> url = CustomBuddyRequest::mailURL(c.name, c.details);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), "mailto");
        EXPECT_EQ(url->path().toStdString(), CustomBuddyRequest::requestAddress());
        // The encoded URL must match mailLink byte for byte, so Qt leaves the built encoding
        // untouched.
        EXPECT_EQ(url->toEncoded().toStdString(), CustomBuddyRequest::mailLink(c.name, c.details));
        const QUrlQuery query(*url);
        const auto items = query.queryItems(QUrl::FullyDecoded);
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0].first, "subject");
        EXPECT_EQ(items[0].second.toStdString(), CustomBuddyRequest::subject(c.name));
        EXPECT_EQ(items[1].first, "body");
        EXPECT_EQ(items[1].second.toStdString(), CustomBuddyRequest::body(c.name, c.details));
    }
}

// A build whose address lies under the reserved ".invalid" domain has no
// address for requests: nothing is handed to the mail program. Otherwise the
// draft goes to the address, and what the opener answers decides.
TEST(CustomBuddyRequestTest, SendingAnswersWhatBecameOfTheDraft) {
    using Outcome = CustomBuddyRequest::Outcome;
    // Expected outcome for each address, with the mail program opening or failing.
    struct Case {
        const char* address;
        bool mailProgramOpens;
        Outcome outcome;
    };
    // An .invalid top level is recognised without regard to case and with a trailing dot, and also
    // as a bare host. "invalid" as an inner label, or as part of a longer name, still counts as
    // reachable.
    const std::vector<Case> cases{
        {"buddies@example.org", true, Outcome::opened},         {"buddies@example.org", false, Outcome::notOpened},
        {"buddies@bramlo.invalid", true, Outcome::noAddress},   {"buddies@bramlo.invalid", false, Outcome::noAddress},
        {"Buddies@Bramlo.INVALID.", true, Outcome::noAddress},  {"buddies@invalid", true, Outcome::noAddress},
        {"buddies@invalid.example.org", true, Outcome::opened}, {"buddies@notinvalid", true, Outcome::opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.mailProgramOpens ? ", opens" : ", fails"));
        std::vector<QUrl> drafts;
        // The opener records the URL and answers at once, so send has reported exactly one outcome
        // by the time it returns.
        const CustomBuddyRequest::Mail mail{c.address, [&](const QUrl& url, std::function<void(bool)> answer) {
                                                drafts.push_back(url);
                                                answer(c.mailProgramOpens);
                                            }};
        std::vector<Outcome> outcomes;
        CustomBuddyRequest::send("Bo", "A dog", mail, [&](Outcome outcome) { outcomes.push_back(outcome); });
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0], c.outcome);
        if (c.outcome == Outcome::noAddress) {
            EXPECT_TRUE(drafts.empty());
        } else {
            ASSERT_EQ(drafts.size(), 1u);
            // The draft goes to the given address, not to the built-in one.
            EXPECT_EQ(drafts[0], CustomBuddyRequest::mailURL("Bo", "A dog", c.address));
            EXPECT_EQ(drafts[0].path().toStdString(), c.address);
        }
    }
}

TEST(CustomBuddyRequestTest, AFailedRequestIsExplainedWithWhereToWriteInstead) {
    using Outcome = CustomBuddyRequest::Outcome;
    // An opened draft needs no explanation, so the text is empty; a draft that did not open names
    // the address to write to instead.
    EXPECT_EQ(CustomBuddyRequest::explanation(Outcome::opened, "buddies@example.org"), "");
    EXPECT_EQ(CustomBuddyRequest::explanation(Outcome::noAddress, "buddies@bramlo.invalid"),
              "This build of Bramlo doesn’t have an address for requests.");
    EXPECT_EQ(CustomBuddyRequest::explanation(Outcome::notOpened, "buddies@example.org"),
              "No mail app opened, so nothing was sent. Your description is still here: try again, or write to "
              "buddies@example.org.");
}

TEST(CustomBuddyRequestTest, TheUnconfiguredAddressReachesNobody) {
    // The built-in address lies under .invalid, so requests reach nobody until a build supplies a
    // real address.
    const std::string address = CustomBuddyRequest::requestAddress();
    EXPECT_TRUE(address.ends_with(".invalid")) << address;
    EXPECT_FALSE(CustomBuddyRequest::isReachable(address));
}

} // namespace
} // namespace bramlo
