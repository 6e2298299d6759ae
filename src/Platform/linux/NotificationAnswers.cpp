/*
 * Stores answers as small JSON files, one per answer, and takes them back out. record writes each
 * file under a random name through an atomic write. takeAll lists the files whose names match and
 * reads each one without following links, then parses it strictly. A file that parses is unlinked
 * before it is delivered; one that doesn't is renamed aside. The answers come back sorted by when
 * they were given.
 */
#include "Platform/linux/NotificationAnswers.h"

#include "Platform/linux/NotificationContent.h"
#include "Persistence/StoreLocation.h"
#include "Support/AtomicFileWrite.h"
#include "Support/JsonCoding.h"
#include "Support/PosixFileSystem.h"
#include "Support/SetAsideName.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bramlo::DesktopNotification {
namespace {

constexpr std::string_view namePrefix = "answer-";
constexpr std::string_view nameSuffix = ".json";
// An answer is about a hundred bytes; anything much larger isn't one.
constexpr off_t largestFile = 4096;

bool isAnswerFileName(const std::string& name) {
    // 36 is the length of a UUID's text form, so "answer-" plus 36 plus ".json" comes to exactly
    // 48 characters.
    if (name.size() != namePrefix.size() + 36 + nameSuffix.size()) return false;
    if (!name.starts_with(namePrefix) || !name.ends_with(nameSuffix)) return false;
    return Uuid::parse(std::string_view(name).substr(namePrefix.size(), 36)).has_value();
}

// A parsed answer with any other key is refused, matching the three keys recordedActionKey can
// produce.
bool isRecordedKey(std::string_view key) { return key == doneAction || key == snoozeAction || key == "default"; }

// The bytes of a small regular file, read without following a link; nothing
// when it is anything else.
std::optional<std::string> readSmallFile(const std::filesystem::path& path) {
    // O_NONBLOCK keeps a FIFO put under an answer's name from blocking the open, and fstat then
    // refuses anything but a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= largestFile) {
        std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t got = ::read(fd, text.data(), text.size());
        // One byte more than the size: a file that grew meanwhile isn't trusted.
        if (got >= 0 && got <= info.st_size) {
            text.resize(static_cast<std::size_t>(got));
            bytes = std::move(text);
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace

std::string recordedActionKey(std::string_view serverKey) {
    if (serverKey == doneAction || serverKey == snoozeAction) return std::string(serverKey);
    return "default";
}

std::optional<std::filesystem::path> AnswerBox::defaultFolder() {
    try {
        // dataHome can throw when no data home can be worked out; the caller then gets no folder.
        return StoreLocation::dataHome(XdgEnvironment::current()) / StoreLocation::folderName / "NotificationAnswers";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string AnswerBox::encode(const Answer& answer) {
    const Json::Value object{{"reminderID", answer.reminderID.string()},
                             {"action", answer.actionKey},
                             {"answeredAt", Json::dateValue(answer.answeredAt)}};
    return object.dump();
}

std::optional<Answer> AnswerBox::parse(std::string_view bytes) {
    try {
        const Json::Value object = Json::Value::parse(bytes);
        Json::requireObject(object, "An answer");
        // Exactly three members are allowed: an extra field means the bytes are not in the shape
        // encode writes.
        if (object.size() != 3) return std::nullopt;
        Answer answer{Json::requireUuid(object, "reminderID"), Json::requireString(object, "action"),
                      Json::requireDate(object, "answeredAt")};
        if (!isRecordedKey(answer.actionKey)) return std::nullopt;
        return answer;
    } catch (const std::exception&) {
        return std::nullopt; // not JSON, or not the shape of an answer
    }
}

void AnswerBox::record(const Answer& answer) const {
    FileSystem& files = *PosixFileSystem::shared();
    files.createFolders(folder_);
    const std::string name = std::string(namePrefix) + Uuid::random().string() + std::string(nameSuffix);
    writeAtomically(files, folder_ / name, encode(answer));
}

AnswerBox::Taken AnswerBox::takeAll() const {
    Taken taken;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // An unreadable or missing folder sets the error code and ends the loop at once, which gives
    // an empty result rather than a throw.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (isAnswerFileName(entry.path().filename().string())) files.push_back(entry.path());
    }
    for (const std::filesystem::path& file : files) {
        const std::optional<std::string> bytes = readSmallFile(file);
        struct stat info {};
        // A failed read of a file that is still there (a link, a folder, too large) falls through
        // and is set aside; only a file that vanished is skipped.
        if (!bytes && ::lstat(file.c_str(), &info) != 0) continue; // another reader took it
        const std::optional<Answer> answer = bytes ? parse(*bytes) : std::nullopt;
        if (!answer) {
            const std::filesystem::path aside = setAsidePath(file, Date::now());
            // If the rename fails, the file stays where it is and comes up again on the next call.
            if (::rename(file.c_str(), aside.c_str()) == 0) taken.setAside.push_back(aside);
            continue;
        }
        // Whoever removes the file delivers the answer: never twice, even with two readers.
        if (::unlink(file.c_str()) == 0) taken.answers.push_back(*answer);
    }
    // The stable sort keeps answers with equal times in the order they were listed.
    std::stable_sort(taken.answers.begin(), taken.answers.end(),
                     [](const Answer& a, const Answer& b) { return a.answeredAt < b.answeredAt; });
    return taken;
}

} // namespace bramlo::DesktopNotification
