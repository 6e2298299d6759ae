// Feeds arbitrary bytes to the data-file loader, the way a damaged or hand-edited
// Bramlo.json reaches it, and checks what must hold for any input:
// - decoding either gives contents or throws CodingError, nothing else;
// - what decodes can be written back, and reads back the same (a file we
//   accept is never one we cannot save);
// - opening a store on the file never throws: a damaged file is moved aside
//   and the store opens empty, or with its damaged characters replaced;
// - replacing ill-formed UTF-8 leaves nothing to replace a second time.

#include "Persistence/JSONFileStore.h"
#include "Persistence/StoreContents.h"
#include "Support/JsonCoding.h"
#include "Support/JsonRepair.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace {

using namespace bramlo;

void require(bool condition) {
    if (!condition) std::abort();
}

void roundTrip(std::string_view text) {
    StoreContents decoded;
    try {
        decoded = decodeStoreContents(text);
    } catch (const CodingError&) {
        return; // refused with a message: fine
    }
    const std::string written = encodeStoreContents(decoded); // must not throw
    require(decodeStoreContents(written) == decoded);
}

// One private folder per process, emptied after every input.
const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bramlo-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return path;
}

void open(std::string_view text) {
    const std::filesystem::path file = folder() / "Bramlo.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), std::streamsize(text.size()));
    }
    {
        JSONFileStore store(file);
        (void)store.allReminders();
        (void)store.allTodos();
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

} // namespace

// What a repair gives has nothing left to repair, and the same strings where it was.
void repairOnce(std::string_view text) {
    const JsonRepair::Repaired repaired = JsonRepair::replacingInvalidUtf8(text);
    const JsonRepair::Repaired again = JsonRepair::replacingInvalidUtf8(repaired.text);
    require(again.replaced == 0 && again.text == repaired.text);
    require(repaired.replaced > 0 || repaired.text == text);
    require(JsonRepair::invalidSequences(text) == repaired.replaced);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    repairOnce(text);
    roundTrip(text);
    open(text);
    return 0;
}
