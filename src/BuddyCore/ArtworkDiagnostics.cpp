/*
 * Prints each artwork problem as one prefixed line on standard error.
 */
#include "BuddyCore/ArtworkDiagnostics.h"

#include <cstdio>

namespace bramlo {

void logArtworkProblem(std::string_view message) {
    std::fprintf(stderr, "Bramlo: %.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace bramlo
