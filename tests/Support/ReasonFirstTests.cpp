/*
 * Checks reasonFirst, which turns an error into a message that leads with the system's reason. For
 * a std::system_error, the reason is followed by a period, then by the error's own text with a
 * final period added only if it lacks one. An empty text leaves the reason alone. An error with no
 * code keeps its text unchanged.
 */
#include "Support/ReasonFirst.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace bramlo {
namespace {

// The generic category makes the reason the standard message for the errno value, such as "No
// space left on device" for ENOSPC.
std::system_error systemError(int code, const std::string& what) {
    return std::system_error(code, std::generic_category(), what);
}

TEST(ReasonFirstTest, PutsTheSystemsReasonBeforeWhatFailed) {
    struct Case {
        std::string name;
        std::system_error error;
        std::string expected;
    };
    // The first two cases show that the trailing period is added when missing and is not doubled
    // when present.
    const Case cases[] = {
        {"a path", systemError(ENOSPC, "The data file \"/home/a/Bramlo.json\" couldn't be written"),
         "No space left on device. The data file \"/home/a/Bramlo.json\" couldn't be written."},
        {"a sentence already ended", systemError(EACCES, "The folder \"/x\" couldn't be created."),
         "Permission denied. The folder \"/x\" couldn't be created."},
        // A text that happens to hold the reason elsewhere keeps it there.
        {"the reason inside", systemError(EIO, "Input/output error: \"/x\" couldn't be read"),
         "Input/output error. Input/output error: \"/x\" couldn't be read."},
        {"nothing but the reason", systemError(ENOENT, ""), "No such file or directory"},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with its case name.
        EXPECT_EQ(reasonFirst(c.error), c.expected) << c.name;
    }
}

TEST(ReasonFirstTest, AnErrorWithoutASystemReasonKeepsItsText) {
    // A runtime_error carries no error code, so its text comes back as it is, period included.
    EXPECT_EQ(reasonFirst(std::runtime_error("The folder couldn't be found.")), "The folder couldn't be found.");
}

} // namespace
} // namespace bramlo
