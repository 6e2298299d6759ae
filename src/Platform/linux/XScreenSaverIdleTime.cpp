/*
 * Reads how long the user has been idle from the X server's screen-saver extension over XCB. The
 * constructor connects to $DISPLAY and picks the root window of the screen the connection names.
 * Each call to seconds queries ms_since_user_input on that root and gives nothing when there is no
 * connection, no root or no reply.
 */
#include "Platform/linux/IdleTime.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace bramlo {

namespace {

class XScreenSaverIdleTime : public IdleTime {
public:
    XScreenSaverIdleTime() {
        // Without DISPLAY there is no X server to ask, so connection_ stays null.
        if (!std::getenv("DISPLAY")) return;
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        // A failed connection is still kept: the destructor disconnects it, and seconds checks the
        // error again.
        if (xcb_connection_has_error(connection_)) return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // Walks to the screen number the connection reported; root_ stays 0 when the list is
        // shorter.
        for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
        if (screens.rem) root_ = screens.data->root;
    }

    ~XScreenSaverIdleTime() override {
        if (connection_) xcb_disconnect(connection_);
    }

    std::optional<double> seconds() override {
        if (!connection_ || xcb_connection_has_error(connection_) || !root_) return std::nullopt;
        xcb_screensaver_query_info_reply_t* info =
            xcb_screensaver_query_info_reply(connection_, xcb_screensaver_query_info(connection_, root_), nullptr);
        if (!info) return std::nullopt;
        // XCB replies are allocated with malloc, so they are released with free; 1500 ms becomes
        // 1.5.
        const double seconds = info->ms_since_user_input / 1000.0;
        std::free(info);
        return seconds;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

} // namespace

std::unique_ptr<IdleTime> makeXScreenSaverIdleTime() { return std::make_unique<XScreenSaverIdleTime>(); }

} // namespace bramlo
