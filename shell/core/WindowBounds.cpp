#include "WindowBounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace shell {

namespace {

// Every sum below is formed in 64 bits: the stored size, the frame and the area are
// each any int, so their sums and differences may leave the int range.
int ClampToInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// One side: within [minimum, room], the minimum winning where it is larger than the room.
int ClampSide(int stored, int minimum, std::int64_t room)
{
    std::int64_t low = std::max(minimum, 0);
    std::int64_t v = std::min<std::int64_t>(stored, room);
    return ClampToInt(std::max(v, low));
}

// Start of a span of `length` centred on [start, start + extent), not before `limit`.
int Centre(int start, int extent, std::int64_t length, int limit)
{
    std::int64_t v = std::int64_t{start} + (std::int64_t{extent} - length) / 2;
    return ClampToInt(std::max<std::int64_t>(v, limit));
}

} // namespace

TScreenRect PlaceMainWindow(TWindowSize size, TWindowSize minimum, TWindowSize frame,
                            const TScreenRect& area, int desktopLeft, int desktopTop)
{
    // A negative frame is nonsense from the window system; treat it as none.
    std::int64_t frameWidth = std::max(frame.Width, 0);
    std::int64_t frameHeight = std::max(frame.Height, 0);
    bool known = area.Width > 0 && area.Height > 0;
    std::int64_t roomWidth = known ? std::int64_t{area.Width} - frameWidth : kLargestWindow;
    std::int64_t roomHeight = known ? std::int64_t{area.Height} - frameHeight : kLargestWindow;

    TScreenRect placed;
    placed.Width = ClampSide(size.Width, minimum.Width, roomWidth);
    placed.Height = ClampSide(size.Height, minimum.Height, roomHeight);
    placed.Left = Centre(area.Left, known ? area.Width : 0, placed.Width + frameWidth, desktopLeft);
    placed.Top = Centre(area.Top, known ? area.Height : 0, placed.Height + frameHeight, desktopTop);
    return placed;
}

} // namespace shell
