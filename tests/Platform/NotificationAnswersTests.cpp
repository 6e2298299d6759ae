/*
 * Tests the files that carry desktop-notification requests and answers. AnswerBox::parse accepts
 * only a JSON object with exactly reminderID, action and answeredAt, each of the right type.
 * record writes each answer to its own owner-only file. takeAll returns the answers oldest first,
 * deletes their files, and renames unreadable answer files aside. recordedActionKey narrows a
 * server's action key, and writeRequestFile and readRequestFile round-trip a PendingRequest and
 * refuse damaged or foreign files.
 */
#include "Platform/linux/NotificationAnswers.h"
#include "Platform/linux/SafetyNetTimers.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace bramlo::DesktopNotification {
namespace {

using bramlo::testing::modeOf;
using bramlo::testing::namesIn;
using bramlo::testing::TemporaryFolder;
using bramlo::testing::writeFile;

// The same id as in validAnswer, written in uppercase. It is dereferenced directly because the
// literal is known to parse.
const Uuid someReminder = *Uuid::parse("6F9619FF-8B86-D011-B42D-00CF4FC964FF");

std::string validAnswer() {
    // answeredAt is a count of reference seconds, read with Date::fromReferenceSeconds as the next
    // check shows.
    return R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"BRAMLO_DONE","answeredAt":700000000.5})";
}

TEST(NotificationAnswersTest, OnlyTheExactShapeOfAnAnswerIsRead) {
    const auto parsed = AnswerBox::parse(validAnswer());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (Answer{someReminder, "BRAMLO_DONE", Date::fromReferenceSeconds(700000000.5)}));
    for (const char* key : {"BRAMLO_SNOOZE_15", "default"}) {
        // A lowercase UUID and an integer answeredAt are both accepted, while a lowercase action
        // is refused below.
        const std::string text = std::string(R"({"reminderID":"6f9619ff-8b86-d011-b42d-00cf4fc964ff","action":")") +
                                 key + R"(","answeredAt":1})";
        EXPECT_TRUE(AnswerBox::parse(text)) << text;
    }

    // One damage per entry: empty text, trailing text, truncation, a non-object, a missing or
    // extra field, wrong types, or an action outside the known set, including the same key in
    // lowercase.
    const std::vector<std::string> damaged{
        "",
        "not json",
        validAnswer() + " trailing",
        validAnswer().substr(0, 40),
        "[]",
        R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"BRAMLO_DONE"})",
        R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"BRAMLO_DONE","answeredAt":1,"extra":1})",
        R"({"reminderID":"not a uuid","action":"BRAMLO_DONE","answeredAt":1})",
        R"({"reminderID":42,"action":"BRAMLO_DONE","answeredAt":1})",
        R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"rm -rf ~","answeredAt":1})",
        R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"bramlo_done","answeredAt":1})",
        R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"BRAMLO_DONE","answeredAt":"today"})",
        R"({"reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","action":"BRAMLO_DONE","answeredAt":null})",
    };
    for (const std::string& text : damaged) EXPECT_FALSE(AnswerBox::parse(text)) << text;
}

TEST(NotificationAnswersTest, AServerKeyIsRecordedAsOurButtonOrAClick) {
    EXPECT_EQ(recordedActionKey("BRAMLO_DONE"), "BRAMLO_DONE");
    EXPECT_EQ(recordedActionKey("BRAMLO_SNOOZE_15"), "BRAMLO_SNOOZE_15");
    EXPECT_EQ(recordedActionKey("default"), "default");
    // Any key outside the known ones is recorded as "default", so no other text reaches an answer
    // file.
    EXPECT_EQ(recordedActionKey("anything else; even $(this)"), "default");
}

TEST(NotificationAnswersTest, RecordedAnswersAreOwnerOnlyAndTakenOnceOldestFirst) {
    TemporaryFolder home;
    const AnswerBox box(home / "Answers");
    const Uuid later = Uuid::random();
    box.record({later, "BRAMLO_SNOOZE_15", Date::fromReferenceSeconds(2000)});
    // Recorded newest first, so the order takeAll returns follows answeredAt, not the order of
    // recording.
    box.record({someReminder, "BRAMLO_DONE", Date::fromReferenceSeconds(1000)});

    EXPECT_EQ(modeOf(box.folder()), 0700u);
    const auto names = namesIn(box.folder());
    // Exactly two entries shows that record leaves no temporary file behind once it returns.
    ASSERT_EQ(names.size(), 2u); // nothing half-written beside them
    for (const std::string& name : names) EXPECT_EQ(modeOf(box.folder() / name), 0600u) << name;

    const AnswerBox::Taken taken = box.takeAll();
    EXPECT_EQ(taken.answers, (std::vector<Answer>{{someReminder, "BRAMLO_DONE", Date::fromReferenceSeconds(1000)},
                                                  {later, "BRAMLO_SNOOZE_15", Date::fromReferenceSeconds(2000)}}));
    EXPECT_TRUE(taken.setAside.empty());
    EXPECT_TRUE(namesIn(box.folder()).empty());
    // takeAll deletes what it returns, so a second call finds nothing.
    EXPECT_TRUE(box.takeAll().answers.empty()); // never delivered twice
}

TEST(NotificationAnswersTest, ADamagedFileIsSetAsideAndOtherFilesAreLeftAlone) {
    TemporaryFolder home;
    // The box is the home folder itself, so foreign files sit beside the answers.
    const AnswerBox box(home.path());
    box.record({someReminder, "default", Date::fromReferenceSeconds(1000)});
    const std::string damagedName = "answer-" + Uuid::random().string() + ".json";
    writeFile(home / damagedName, R"({"reminderID":"x","action":"BRAMLO_DONE","answeredAt":1})");
    const std::string hugeName = "answer-" + Uuid::random().string() + ".json";
    // A valid answer padded with 10000 spaces is still set aside as damaged.
    writeFile(home / hugeName, std::string(10000, ' ') + validAnswer());
    const std::string folderName = "answer-" + Uuid::random().string() + ".json";
    // A folder with an answer's name counts as damaged too.
    std::filesystem::create_directory(home / folderName);
    // Not ours to read: names that aren't answers, and a half-written temporary file.
    writeFile(home / "notes.json", validAnswer());
    // Without a UUID the name is not an answer's, so the file is neither read nor set aside.
    writeFile(home / "answer-123.json", validAnswer());
    writeFile(home / ".answer-x.json.tmp", validAnswer());

    const AnswerBox::Taken taken = box.takeAll();
    EXPECT_EQ(taken.answers, (std::vector<Answer>{{someReminder, "default", Date::fromReferenceSeconds(1000)}}));
    ASSERT_EQ(taken.setAside.size(), 3u);
    const auto names = namesIn(home.path());
    for (const std::string& name : {damagedName, hugeName, folderName}) EXPECT_FALSE(names.count(name)) << name;
    for (const auto& aside : taken.setAside) {
        EXPECT_TRUE(names.count(aside.filename().string()));
        // Set-aside files stay in the folder under a name containing ".corrupt-", and the next
        // takeAll neither reads nor reports them.
        EXPECT_NE(aside.filename().string().find(".corrupt-"), std::string::npos);
    }
    EXPECT_TRUE(names.count("notes.json") && names.count("answer-123.json") && names.count(".answer-x.json.tmp"));
    // What was set aside is never read again.
    EXPECT_TRUE(box.takeAll().answers.empty());
    EXPECT_TRUE(box.takeAll().setAside.empty());
}

TEST(NotificationAnswersTest, RequestFilesAreReadStrictly) {
    TemporaryFolder folder;
    const std::string path = (folder / "request.json").string();
    // Filled field by field: g++ 12 at -O3 takes the nested brace form for a
    // string read before it is written (-Wmaybe-uninitialized).
    PendingRequest request;
    // Angle brackets, an ampersand and quotes must come back unchanged from the round trip.
    request.content.title = "Dentist <3pm> & \"more\"";
    request.content.body = "a body";
    request.content.reminderID = someReminder.string();
    request.content.passive = true;
    request.answerFolder = "/some/answers";
    ASSERT_TRUE(writeRequestFile(path, request));
    // writeRequestFile makes the file readable and writable by its owner only.
    EXPECT_EQ(modeOf(path), 0600u);
    const auto read = readRequestFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content.title, request.content.title);
    EXPECT_EQ(read->content.body, "a body");
    EXPECT_EQ(read->content.reminderID, someReminder.string());
    EXPECT_TRUE(read->content.passive);
    EXPECT_EQ(read->answerFolder, "/some/answers");

    // Refused for an invalid UUID, a missing passive field, a wrong type or an unknown extra key.
    const std::vector<std::string> damaged{
        "",
        "{",
        R"({"title":"t","body":"b","reminderID":"nope","passive":false})",
        R"({"title":"t","body":"b","reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF"})",
        R"({"title":1,"body":"b","reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","passive":false})",
        R"({"title":"t","body":"b","reminderID":"6F9619FF-8B86-D011-B42D-00CF4FC964FF","passive":false,"answers":3})",
    };
    for (const std::string& text : damaged) {
        writeFile(path, text);
        EXPECT_FALSE(readRequestFile(path)) << text;
    }
    // A missing file reads as no request.
    EXPECT_FALSE(readRequestFile((folder / "missing.json").string()));
}

// bramlo-notify posts in our name whatever its request file says: a file that
// another user planted there is refused.
TEST(NotificationAnswersTest, ARequestFileOfAnotherUserIsNotRead) {
    // Handing a file to another user needs root, so elsewhere the test is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to someone else";
    TemporaryFolder folder;
    const std::string path = (folder / "request.json").string();
    PendingRequest request; // field by field, as above
    request.content.title = "Dentist";
    request.content.body = "a body";
    request.content.reminderID = someReminder.string();
    ASSERT_TRUE(writeRequestFile(path, request));
    ASSERT_TRUE(readRequestFile(path));
    constexpr uid_t nobody = 65534;
    // The same file was readable a line earlier, so only the changed owner makes readRequestFile
    // refuse it.
    ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
    EXPECT_FALSE(readRequestFile(path));
}

} // namespace
} // namespace bramlo::DesktopNotification
