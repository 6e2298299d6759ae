/*
 * Turns an update phase into the update header's title and subtitle by visiting the phase variant
 * and branching on the decayed type of the held state. `Downloading` shares the texts of
 * `Available`, and both read `state.feed.version`. `Failed` picks its wording by `noServer`. Any
 * alternative not named, such as `UpToDate`, takes the up-to-date wording.
 */
#include "BramloApp/settings/UpdateTexts.h"

#include <type_traits>

namespace bramlo::UpdateTexts {

std::string title(const UpdateModel::Phase& phase) {
    return std::visit(
        [](const auto& state) -> std::string {
            using State = std::decay_t<decltype(state)>;
            // One branch covers both alternatives, so the header reads the same while the offered
            // version downloads.
            if constexpr (std::is_same_v<State, UpdateModel::Available> ||
                          std::is_same_v<State, UpdateModel::Downloading>) {
                return "A new Bramlo is ready";
            } else if constexpr (std::is_same_v<State, UpdateModel::Ready>) {
                return "Almost done";
            } else if constexpr (std::is_same_v<State, UpdateModel::Error>) {
                return "Update problem";
            } else if constexpr (std::is_same_v<State, UpdateModel::Failed>) {
                // `noServer` separates a build with no update server from a check that could not
                // get through.
                return state.noServer ? "No update server" : "Couldn’t check for updates";
            } else {
                return "You’re up to date";
            }
        },
        phase);
}

std::string subtitle(const UpdateModel::Phase& phase, const std::string& currentVersion) {
    return std::visit(
        [&currentVersion](const auto& state) -> std::string {
            using State = std::decay_t<decltype(state)>;
            if constexpr (std::is_same_v<State, UpdateModel::Available> ||
                          std::is_same_v<State, UpdateModel::Downloading>) {
                return "Version " + state.feed.version + " is available. You have " + currentVersion + ".";
            } else if constexpr (std::is_same_v<State, UpdateModel::Ready>) {
                return "The update is in your Downloads folder.";
            } else if constexpr (std::is_same_v<State, UpdateModel::Error>) {
                // The error's own message is shown as it stands, with nothing added.
                return state.message;
            } else if constexpr (std::is_same_v<State, UpdateModel::Failed>) {
                if (state.noServer) return "This build of Bramlo doesn’t check a server for updates.";
                return "Check your internet connection and try again.";
            } else {
                // Every alternative not named above ends here, with the running version filled in.
                return "Bramlo " + currentVersion + " is the newest version.";
            }
        },
        phase);
}

} // namespace bramlo::UpdateTexts
