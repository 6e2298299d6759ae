// The store's side that follows the disk: how the file there compares with
// the one last read or written, taking another program's file, and the
// write that never replaces a file unseen.

#include "Persistence/JSONFileStore.h"

#include "Support/AtomicFileWrite.h"
#include "Support/ReasonFirst.h"
#include "Support/SetAsideName.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace bramlo {
namespace {

// A change that would make the file longer than the program reads back.
class TooLarge : public std::runtime_error {
public:
    TooLarge(const std::filesystem::path& url, std::size_t largest)
        : std::runtime_error("The data file \"" + url.string() + "\" would grow past the " + sizeText(largest) +
                             " Bramlo can read back; delete reminders or to-dos you no longer need first") {}

private:
    static std::string sizeText(std::size_t bytes) {
        constexpr std::size_t mebibyte = std::size_t(1) << 20;
        if (bytes >= mebibyte) return std::to_string(bytes / mebibyte) + " MiB";
        return std::to_string(bytes) + " bytes";
    }
};

// A large file is encoded on several threads: on one, encoding a hundred
// thousand reminders took longer than writing them to disk.
std::size_t encodingThreads(const StoreContents& contents) {
    constexpr std::size_t remindersPerThread = 12500;
    return std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 8, contents.reminders.size() / remindersPerThread + 1});
}

// FNV-1a over the file's bytes, piece after piece. Not proof against anyone:
// it tells a copy of the document last written from another document.
std::uint64_t digestOf(std::span<const std::string> pieces) {
    std::uint64_t digest = 14695981039346656037ull;
    for (const std::string& piece : pieces) {
        for (const char byte : piece) {
            digest ^= static_cast<unsigned char>(byte);
            digest *= 1099511628211ull;
        }
    }
    return digest;
}

} // namespace

std::optional<FileState> JSONFileStore::examineQuietly() {
    try {
        return fileSystem_->examine(url_);
    } catch (const std::system_error&) {
        // Said by the write that follows.
        return std::nullopt;
    }
}

std::optional<double> JSONFileStore::followDisk() {
    const std::optional<FileState> now = examineQuietly();
    if (now && now->kind == FileState::Kind::file) {
        const std::optional<bool> beingWritten = fileSystem_->isOpenForWriting(url_);
        // Its writer's close stirs the folder again.
        if (beingWritten.value_or(false)) return std::nullopt;
        if (!beingWritten && (!diskState_ || *now != *diskState_)) {
            const double changedAt = static_cast<double>(now->modifiedSeconds) + now->modifiedNanoseconds * 1e-9;
            const double rested = clock_().unixSeconds() - changedAt;
            if (rested >= 0 && rested < restSeconds) return restSeconds - rested;
        }
    }
    if (unsavedReason_->has_value() && followedWhileWaiting_ == now) return std::nullopt;
    const Attempt attempt = write(WriteWhen::differing);
    if (attempt.outcome == Written::refused) unsavedReason_.set(attempt.reason);
    followedWhileWaiting_.reset();
    if (unsavedReason_->has_value()) followedWhileWaiting_ = examineQuietly();
    return std::nullopt;
}

std::optional<std::filesystem::path> JSONFileStore::keepUnsavedBeside() {
    if (memoryMatchesDisk_) return std::nullopt;
    const std::filesystem::path beside = stampedPath(url_, "unsaved", clock_());
    try {
        writeAtomically(*fileSystem_, beside, encodeStoreContentsInParts(contents_, 1));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return beside;
}

JSONFileStore::Attempt JSONFileStore::write(WriteWhen when) {
    DiskChange change;
    Attempt attempt = writeNoticing(when, change);
    if (attempt.outcome == Written::written) {
        unsavedReason_.set(std::nullopt);
        if (when == WriteWhen::differing) change.written = true;
    } else if (attempt.outcome == Written::kept) {
        unsavedReason_.set(attempt.reason);
    } else if (attempt.outcome == Written::unchanged && memoryMatchesDisk_) {
        unsavedReason_.set(std::nullopt);
    }
    report(change);
    return attempt;
}

JSONFileStore::Attempt JSONFileStore::writeNoticing(WriteWhen when, DiskChange& change) {
    if (writeGuard_) {
        if (std::optional<WriteRefusal> refusal = writeGuard_())
            return {refusal->forGood ? Written::refused : Written::kept, std::move(refusal->reason)};
    }
    // Judged while another program still writes it, a half-written file
    // would pass for damaged; replaced, the writer's rest would go into a
    // file no name leads to: the change waits for the writer to be done.
    if (fileSystem_->isOpenForWriting(url_).value_or(false)) {
        return {Written::kept, "Another program is writing the data file \"" + url_.string() +
                                   "\"; changes are saved once it is done"};
    }
    std::string reason;
    Found found;
    switch (judgeDisk(change, reason, found)) {
    case Disk::same:
        if (when == WriteWhen::differing && memoryMatchesDisk_) return {};
        break;
    case Disk::lost: break;
    case Disk::foreign:
        // Nothing here that the file lacks: it is taken as a new start would.
        // Otherwise the write below swaps it out, looks at it, and keeps both.
        if (memoryMatchesDisk_) {
            adopt(std::move(found), change);
            return {};
        }
        break;
    case Disk::refused: return {Written::refused, std::move(reason)};
    }
    try {
        writeFile(change);
    } catch (const TooLarge& error) {
        return {Written::refused, error.what()};
    } catch (const std::system_error& error) {
        // The change stays in memory: a reminder the user typed still shows
        // and fires, and reaches the disk with the next write that succeeds.
        // Said by the data file and the reason alone: the step's own text
        // names a temporary file, new at every try.
        return {Written::kept, reasonFirst(std::system_error(error.code(), "The data file \"" + url_.string() +
                                                                             "\" couldn't be written"))};
    } catch (const std::exception& error) {
        return {Written::kept, error.what()};
    }
    return {Written::written, {}};
}

JSONFileStore::Disk JSONFileStore::judgeDisk(DiskChange& change, std::string& reason, Found& found) {
    const std::string file = "The data file \"" + url_.string() + "\"";
    FileState now;
    try {
        now = fileSystem_->examine(url_);
    } catch (const std::system_error& error) {
        reason = reasonFirst(std::system_error(error.code(), file + " can't be examined"));
        return Disk::refused;
    }
    switch (now.kind) {
    case FileState::Kind::missing:
        // A store that never had a file and holds nothing makes none: the
        // file appears with the first change.
        return !diskState_ && contents_.reminders.empty() && contents_.todos.empty() ? Disk::same : Disk::lost;
    case FileState::Kind::folder: return setAsideInTheWay("A folder stands where the data file goes", change, reason);
    case FileState::Kind::other:
        reason = file + " was replaced by something that is not a file; it is left as it is, and changes can't be "
                        "saved";
        return Disk::refused;
    case FileState::Kind::file: break;
    }
    if (diskState_ && now == *diskState_) return Disk::same;
    // Emptied: nothing in it that isn't held here.
    if (now.size == 0) return Disk::lost;
    std::string text;
    try {
        text = fileSystem_->readFile(url_, largestFile_);
    } catch (const std::system_error& error) {
        reason = reasonFirst(std::system_error(error.code(), file + " was changed by another program and can't "
                                                                    "be read; it is left as it is, and changes "
                                                                    "can't be saved"));
        return Disk::refused;
    }
    try {
        found.contents = decodeStoreContents(text);
    } catch (const CodingError&) {
        // Cut short, or damaged otherwise: kept aside as at opening, and
        // what is held here takes its place.
        return setAsideInTheWay("The data file was found damaged", change, reason);
    }
    text = std::string();
    found.state = now;
    found.digest = canonicalDigest(found.contents);
    // The records last read or written, in another layout (a sync tool, an editor).
    if (found.digest == diskDigest()) {
        diskState_ = now;
        return Disk::same;
    }
    return Disk::foreign;
}

JSONFileStore::Disk JSONFileStore::setAsideInTheWay(const std::string& what, DiskChange& change,
                                                    std::string& reason) {
    const std::string where = what + " (\"" + url_.string() + "\")";
    bool isLink = true;
    try {
        isLink = fileSystem_->writeTarget(url_) != url_;
    } catch (const std::system_error&) {}
    if (isLink) {
        // A link is never moved: what it leads to is the user's to mend.
        reason = where + " through a link, which is left as it is";
        return Disk::refused;
    }
    const std::filesystem::path aside = setAsidePath(url_, clock_());
    try {
        fileSystem_->moveWithoutReplacing(url_, aside);
    } catch (const std::system_error& error) {
        reason = reasonFirst(std::system_error(error.code(), where + ", and it couldn't be moved aside"));
        return Disk::refused;
    }
    change.setAside = aside;
    return Disk::lost;
}

void JSONFileStore::adopt(Found found, DiskChange& change) {
    contents_ = std::move(found.contents);
    diskState_ = found.state;
    diskDigest_ = found.digest;
    memoryMatchesDisk_ = true;
    change.adopted = true;
    // As a new start would: two records with one id can't be told apart.
    if (giveDuplicatesFreshIds()) {
        memoryMatchesDisk_ = false;
        if (writeNoticing(WriteWhen::always, change).outcome != Written::written) return;
    }
}

void JSONFileStore::judgeDisplaced(const std::filesystem::path& kept, std::optional<std::uint64_t> previous,
                                   DiskChange& change) {
    std::string text;
    try {
        text = fileSystem_->readFile(kept, largestFile_);
    } catch (const std::system_error&) {
        change.othersKeptAt = kept;
        return;
    }
    if (text.empty()) {
        fileSystem_->removeQuietly(kept);
        return;
    }
    Found found;
    try {
        found.contents = decodeStoreContents(text);
    } catch (const CodingError&) {
        const std::filesystem::path aside = setAsidePath(url_, clock_());
        try {
            fileSystem_->moveWithoutReplacing(kept, aside);
            change.setAside = aside;
        } catch (const std::system_error&) {
            change.setAside = kept;
        }
        return;
    }
    text = std::string();
    found.digest = canonicalDigest(found.contents);
    if (previous && found.digest == *previous) {
        fileSystem_->removeQuietly(kept);
        return;
    }
    // Another program's file arrived while this copy wrote: it takes its
    // name back, and what this copy wrote stays beside it.
    try {
        exchangeNames(*fileSystem_, kept, fileSystem_->writeTarget(url_), stampedPath(url_, "swapping", clock_()));
        found.state = fileSystem_->examine(url_);
    } catch (const std::system_error&) {
        change.othersKeptAt = kept;
        return;
    }
    change.keptBeside = kept;
    adopt(std::move(found), change);
}

void JSONFileStore::report(const DiskChange& change) {
    if (change.any() && onDiskChange) onDiskChange(change);
}

std::uint64_t JSONFileStore::canonicalDigest(const StoreContents& contents) const {
    try {
        return digestOf(encodeStoreContentsInParts(contents, encodingThreads(contents)));
    } catch (const CodingError&) {
        // Read, but not as this program writes it: like no other file.
        return 0;
    }
}

std::optional<std::uint64_t> JSONFileStore::diskDigest() {
    if (!diskDigest_ && diskState_ && memoryMatchesDisk_) diskDigest_ = canonicalDigest(contents_);
    return diskDigest_;
}

void JSONFileStore::rememberDisk(std::uint64_t digest) {
    diskDigest_ = digest;
    memoryMatchesDisk_ = true;
    try {
        diskState_ = fileSystem_->examine(url_);
    } catch (const std::system_error&) {
        // Compared by its records next time.
        diskState_.reset();
    }
}

void JSONFileStore::writeFile(DiskChange& change) {
    // The folder may have been removed while the program ran (a clean-up tool,
    // a user tidying up): made again as at the first start, the write puts
    // everything back rather than failing until someone makes it by hand.
    fileSystem_->createFolders(url_.parent_path());
    const std::vector<std::string> pieces = encodeStoreContentsInParts(contents_, encodingThreads(contents_));
    std::size_t size = 0;
    for (const std::string& piece : pieces) size += piece.size();
    // The next start would take a longer file for damaged.
    if (size > largestFile_) throw TooLarge(url_, largestFile_);
    const std::optional<std::uint64_t> previous = diskDigest_;
    const std::optional<FileState> expected = diskState_;
    // Beside the file a link leads to, in the folder the swap happens in.
    const std::filesystem::path keepAs = stampedPath(fileSystem_->writeTarget(url_), "unsaved", clock_());
    const std::optional<std::filesystem::path> kept = writeAtomicallyKeepingDisplaced(
        *fileSystem_, url_, pieces, keepAs,
        [&expected](const FileState& state) { return expected && state == *expected; });
    rememberDisk(digestOf(pieces));
    if (kept) judgeDisplaced(*kept, previous, change);
}

} // namespace bramlo
