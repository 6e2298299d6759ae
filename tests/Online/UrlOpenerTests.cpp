// Handing an address to xdg-open and learning whether a program took it: real
// processes stand in for xdg-open, each as one of the ways it ends.

#include "Online/UrlOpener.h"

#include "TestSupport/TemporaryFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

namespace bramlo::testing {
namespace {

// Waits for the one answer; nothing after 30 s means the opener never answered.
std::optional<bool> openAndWait(const ReportingUrlOpener& opener, const QUrl& url, int* answers) {
    std::optional<bool> opened;
    opener(url, [&](bool taken) {
        opened = taken;
        ++*answers;
    });
    const QDeadlineTimer deadline(30000);
    while (!opened && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return opened;
}

std::string readText(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error) ? readFile(file) : std::string();
}

std::filesystem::path script(const TemporaryFolder& folder, const std::string& name, const std::string& body) {
    const std::filesystem::path file = folder / name;
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
    std::string text = "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.argument\"\n";
    text += body;
    text += '\n';
    writeFile(file, text);
    std::filesystem::permissions(file, std::filesystem::perms(0755));
    return file;
}

// xdg-open ends with 0 when the program for the address started, and
// otherwise with 1 to 4 (4: "the action failed", as when no mail program
// opens); without a desktop of its own it runs the program and waits for it,
// and what has run that long has opened.
TEST(UrlOpenerTest, XdgOpensAnswerIsTakenFromHowItEnds) {
    TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string body; // empty: no such program
        int patienceMs;
        bool opened;
    };
    const std::vector<Case> cases{
        {"started-the-program", "exit 0", 30000, true},
        {"no-mail-program", "echo \"Failed to launch preferred application for category 'MailReader'\" >&2; exit 4",
         30000, false},
        {"no-handler-tool", "exit 3", 30000, false},
        {"killed", "kill -9 $$", 30000, false},
        {"missing", "", 30000, false},
        {"waits-for-the-program", "echo $$ > \"$0.pid\"; exec sleep 60", 300, true},
    };
    const QUrl draft = QUrl::fromEncoded("mailto:buddies@example.org?subject=A%20cat&body=Tabby%0A%26%20grey");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path program = c.body.empty() ? folder / c.name : script(folder, c.name, c.body);
        int answers = 0;
        const std::optional<bool> opened = openAndWait(xdgOpen(QString::fromStdString(program.string()), c.patienceMs),
                                                       draft, &answers);
        ASSERT_TRUE(opened.has_value()) << "no answer";
        EXPECT_EQ(*opened, c.opened);
        if (!c.body.empty()) {
            // The link as one argument, exactly as encoded.
            EXPECT_EQ(readFile(folder / (std::string(c.name) + ".argument")), draft.toEncoded().toStdString());
        }
        if (c.patienceMs < 30000) {
            // The program it waits for is left running: it is the user's now.
            const std::filesystem::path pidFile = folder / (std::string(c.name) + ".pid");
            const QDeadlineTimer deadline(30000);
            while (readText(pidFile).empty() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const std::string pid = readText(pidFile);
            ASSERT_FALSE(pid.empty());
            const std::filesystem::path process = std::filesystem::path("/proc") / pid.substr(0, pid.find('\n'));
            EXPECT_TRUE(std::filesystem::exists(process));
            ::kill(std::stoi(pid), SIGTERM);
        }
        // However it ends afterwards, the answer was given once.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_EQ(answers, 1);
    }
}

} // namespace
} // namespace bramlo::testing
