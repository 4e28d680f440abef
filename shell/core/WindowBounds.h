#pragma once
// Where the main window goes on the screen. The window size comes from the settings file,
// which anyone can edit: any int must give a window that fits the screen, so it is
// clamped here, in screen pixels, before the window system is asked for it.

namespace shell {

struct TWindowSize {
    int Width = 0;
    int Height = 0;
};

// A rectangle in screen pixels: top-left corner and size.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The main window placed from a stored size. `size` is the window's own size (without the
// window manager's frame), `frame` what the frame adds to it (0 before the window is
// first shown), `area` the screen's work area and `desktopLeft`/`desktopTop` the
// desktop's top-left corner. The size is no larger than the work area less the frame and
// never below `minimum`, which wins on a screen smaller than the minimum; an empty area
// (no screen known) leaves only the minimum and the largest window of kLargestWindow.
// The framed window is centred on the work area, but never starts left of or above the
// desktop. Returns the frame's top-left corner and the window's own size.
TScreenRect PlaceMainWindow(TWindowSize size, TWindowSize minimum, TWindowSize frame,
                            const TScreenRect& area, int desktopLeft, int desktopTop);

// The largest window side, in pixels, when no screen tells better (twice an 8K screen).
inline constexpr int kLargestWindow = 16384;

} // namespace shell
