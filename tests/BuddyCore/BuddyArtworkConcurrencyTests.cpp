// Renderers look artwork up from any thread while the main thread registers
// folders and empties the cache. Run under ThreadSanitizer this also shows
// that the folder list is never read while it is being written.

#include "BuddyCore/BuddyArtworkCache.h"

#include "BuddyCore/BuddyArtworkFakeDecoder.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace bramlo {
namespace {

using testing::FakeArtworkDecoder;
using testing::tagOf;
using testing::TemporaryFolder;
using testing::writeFakeImage;

// Four reader threads each make 2000 lookups of "dav-idle" and 2000 reads of the folder list while
// another thread rewrites that list. A reader counts a failure when the image tag is neither
// "resources" nor "download". A missing image gives an empty tag, so that fails too. It is also a
// failure when the list equals neither of the two lists ever written.
TEST(BuddyArtworkConcurrency, LookupsWhileTheFolderListChangesSeeWholeListsAndWholeImages) {
    TemporaryFolder root;
    const std::filesystem::path resources = root / "Buddies", download = root / "Download";
    writeFakeImage(resources, "dav-idle", "resources");
    writeFakeImage(download, "dav-idle", "download");
    const std::vector<std::filesystem::path> withoutDownload{resources};
    const std::vector<std::filesystem::path> withDownload{download, resources};

    BuddyArtworkCache cache(std::make_shared<FakeArtworkDecoder>(), std::nullopt);
    cache.setSearchDirectories(withoutDownload);

    constexpr int rounds = 2000;
    constexpr int readerCount = 4;
    // Each reader increments only its own slot, indexed by r, so the counters need no lock.
    std::vector<int> failures(readerCount, 0);
    std::vector<std::thread> readers;
    for (int r = 0; r < readerCount; ++r) {
        readers.emplace_back([&cache, &failures, &withDownload, &withoutDownload, r] {
            for (int i = 0; i < rounds; ++i) {
                const std::string tag = tagOf(cache.image("dav-idle"));
                if (tag != "resources" && tag != "download") ++failures[r];
                const auto folders = cache.searchDirectories();
                if (folders != withDownload && folders != withoutDownload) ++failures[r];
            }
        });
    }
    std::thread mainThread([&] {
        for (int i = 0; i < rounds; ++i) {
            // Even rounds put the download folder first and odd rounds restore the resources-only
            // list, so the two lists alternate. Rounds 0, 3, 6 and so on also invalidate the
            // cache.
            if (i % 2 == 0) {
                cache.insertSearchDirectoryAtFront(download);
            } else {
                cache.setSearchDirectories(withoutDownload);
            }
            if (i % 3 == 0) cache.invalidate();
        }
    });
    mainThread.join();
    // Every reader is joined before the checks, which makes the unlocked reads of failures well
    // defined.
    for (std::thread& reader : readers) reader.join();

    for (int r = 0; r < readerCount; ++r) EXPECT_EQ(failures[r], 0) << "reader " << r;
}

} // namespace
} // namespace bramlo
