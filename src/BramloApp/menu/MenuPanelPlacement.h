#pragma once

// Where the menu panel stands: pure geometry in Qt's global screen coordinates
// (origin at the top left, y downward), so that every case can be checked
// without a display.
//
// The panel hangs from an anchor: the tray icon's rectangle when the tray says
// where it is, else the pointer at the click. Trays at the top of a screen get
// a panel that hangs 6 px below the anchor and grows downwards; trays at the
// bottom (common on Linux desktops) get one that stands 6 px above the anchor
// and grows upwards. Without an anchor it opens by the edge a desktop panel
// takes from the screen, where the tray most likely is: a bar at the bottom
// gets the panel in the bottom right corner, growing upwards.
// Horizontally the panel stays 8 px inside the work area;
// vertically it never leaves the work area, whatever the anchor (a pointer in
// the middle of a screen, a side panel), and when it is taller than the work
// area its top stays in view.

#include "BuddyCore/BuddyGeometry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace bramlo {

// One screen: its whole frame and the part left free by panels and docks.
struct ScreenArea {
    Rect frame;
    Rect workArea;
    bool operator==(const ScreenArea&) const = default;
};

enum class AnchorKind {
    trayIcon, // the icon's own rectangle
    pointer,  // only where the click was: the icon's extent is unknown
};

struct PanelAnchor {
    Rect rect;
    AnchorKind kind = AnchorKind::trayIcon;
    bool operator==(const PanelAnchor&) const = default;
};

// A side of a screen.
enum class ScreenEdge { top, bottom, left, right };

// The edge that stays put while the panel's content grows and shrinks.
enum class PanelEdge { top, bottom };

struct PanelPlacement {
    Rect frame;
    PanelEdge fixedEdge = PanelEdge::top;
    bool operator==(const PanelPlacement&) const = default;
};

namespace MenuPanelPlacement {

inline constexpr double anchorGap = 6;
inline constexpr double sideInset = 8;
inline constexpr double unanchoredSideInset = 10;
// The work area assumed when there is no screen at all.
inline constexpr Rect fallbackWorkArea{0, 0, 1440, 900};

// The edge a desktop panel takes from the screen: the side where the work
// area stops short of the frame. A bar at the top or bottom comes before a
// dock at a side, and the top before the bottom (a top bar holds the tray
// where a bottom dock holds launchers); none when the work area is the
// whole screen.
std::optional<ScreenEdge> takenEdge(const ScreenArea& screen);

// The screen to open on: the first that the anchor touches, else the first
// holding the pointer, else the primary one; none when there are no screens.
std::optional<std::size_t> chooseScreen(const std::vector<ScreenArea>& screens, std::size_t primary,
                                        const std::optional<PanelAnchor>& anchor, const std::optional<Point>& pointer);

// The work area of the screen chosen above; the fallback without screens.
Rect chosenWorkArea(const std::vector<ScreenArea>& screens, std::size_t primary,
                    const std::optional<PanelAnchor>& anchor, const std::optional<Point>& pointer);

// The panel's frame for a content of `size`. Without an anchor it stands in
// the corner of the chosen screen's work area by its taken edge: 10 px in from
// the right (the left for a panel at the left side) and 6 px from the top, or
// from the bottom for a bar at the bottom; at the top right when nothing is
// taken.
PanelPlacement place(Size size, const std::vector<ScreenArea>& screens, std::size_t primary,
                     const std::optional<PanelAnchor>& anchor, const std::optional<Point>& pointer);

// The frame after the content changed to `size`, keeping the left and the
// fixed edge, unless that would take the panel out of `workArea`.
Rect refit(const Rect& current, PanelEdge fixedEdge, Size size, const Rect& workArea);

} // namespace MenuPanelPlacement
} // namespace bramlo
