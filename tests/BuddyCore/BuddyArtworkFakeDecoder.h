#pragma once

// A stand-in for the toolkit's image decoder: a file is an "image" when it
// starts with "fake-image:", and the rest of the file is its tag, so a test
// can tell which folder an image came from. It records every file it was
// asked to read.

#include "BuddyCore/BuddyArtworkDecoder.h"
#include "TestSupport/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bramlo::testing {

class FakeArtworkImage final : public BuddyArtworkImage {
public:
    explicit FakeArtworkImage(std::string tag) : tag_(std::move(tag)) {}
    int width() const override { return 3; }
    int height() const override { return 4; }
    const std::string& tag() const { return tag_; }

private:
    std::string tag_;
};

class FakeArtworkDecoder final : public BuddyArtworkDecoder {
public:
    static constexpr std::string_view magic = "fake-image:";

    SharedArtworkImage decode(const std::filesystem::path& file) const override {
        {
            const std::lock_guard lock(mutex_);
            reads_.push_back(file);
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.compare(0, magic.size(), magic) != 0) return nullptr;
        return std::make_shared<const FakeArtworkImage>(bytes.substr(magic.size()));
    }

    // Every file asked for so far, in order.
    std::vector<std::filesystem::path> reads() const {
        const std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::filesystem::path> reads_;
};

// Writes "<name>.png" into the folder as an image tagged `tag`.
inline void writeFakeImage(const std::filesystem::path& folder, const std::string& name, const std::string& tag) {
    std::filesystem::create_directories(folder);
    std::string content(FakeArtworkDecoder::magic);
    content += tag;
    writeFile(folder / (name + ".png"), content);
}

// The tag of a found image; empty for none.
inline std::string tagOf(const SharedArtworkImage& image) {
    const auto* fake = dynamic_cast<const FakeArtworkImage*>(image.get());
    return fake ? fake->tag() : std::string();
}

} // namespace bramlo::testing
