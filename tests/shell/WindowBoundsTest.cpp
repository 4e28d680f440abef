#include "shell/core/WindowBounds.h"

#include <gtest/gtest.h>

#include <climits>

using namespace shell;

namespace {

struct TPlacementCase {
    const char* what;
    TWindowSize size, minimum, frame;
    TScreenRect area;
    int desktopLeft, desktopTop;
    TScreenRect expected;
};

const TWindowSize kTessalyMinimum{750, 600};
const TScreenRect kFullHd{0, 0, 1920, 1040}; // 1920 x 1080 less a 40-pixel panel

} // namespace

TEST(WindowBounds, SizeFitsTheScreenAndTheMinimumAndIsCentred)
{
    const TPlacementCase cases[] = {
        {"stored size that fits", {820, 755}, {715, 600}, {}, kFullHd, 0, 0, {550, 142, 820, 755}},
        {"largest int", {INT_MAX, INT_MAX}, kTessalyMinimum, {}, kFullHd, 0, 0, {0, 0, 1920, 1040}},
        {"larger than any screen", {100000, 100000}, kTessalyMinimum, {}, kFullHd, 0, 0, {0, 0, 1920, 1040}},
        {"one side too large", {800, 0x7fffffff}, kTessalyMinimum, {}, kFullHd, 0, 0, {560, 0, 800, 1040}},
        {"zero", {0, 0}, kTessalyMinimum, {}, kFullHd, 0, 0, {585, 220, 750, 600}},
        {"negative", {-5, INT_MIN}, kTessalyMinimum, {}, kFullHd, 0, 0, {585, 220, 750, 600}},
        {"below the minimum", {700, 599}, kTessalyMinimum, {}, kFullHd, 0, 0, {585, 220, 750, 600}},
        // The minimum wins on a small screen; the window then starts at the desktop's edge.
        {"screen below the minimum", {INT_MAX, INT_MAX}, kTessalyMinimum, {}, {0, 0, 640, 480}, 0, 0,
         {0, 0, 750, 600}},
        // Once shown, the frame counts: the framed window fits the work area.
        {"frame of a shown window", {INT_MAX, INT_MAX}, kTessalyMinimum, {10, 30}, kFullHd, 0, 0,
         {0, 0, 1910, 1010}},
        {"frame centred with the window", {750, 600}, kTessalyMinimum, {10, 30}, kFullHd, 0, 0,
         {580, 205, 750, 600}},
        {"nonsense frame", {750, 600}, kTessalyMinimum, {-100, INT_MIN}, kFullHd, 0, 0, {585, 220, 750, 600}},
        // Work area on a second screen; the desktop spans both.
        {"second screen right", {INT_MAX, 800}, kTessalyMinimum, {}, {1920, 0, 1280, 1024}, 0, 0,
         {1920, 112, 1280, 800}},
        {"second screen left", {750, 600}, kTessalyMinimum, {}, {-1280, 0, 1280, 1024}, -1280, 0,
         {-1015, 212, 750, 600}},
        // The work area at the far end of the coordinates: no sum leaves the int range.
        {"area at the end of the range", {INT_MAX, INT_MAX}, kTessalyMinimum, {},
         {INT_MAX - 100, INT_MAX - 100, 1920, 1040}, 0, 0, {INT_MAX - 100, INT_MAX - 100, 1920, 1040}},
        {"frame larger than the screen", {800, 700}, kTessalyMinimum, {INT_MAX, INT_MAX}, kFullHd, 0, 0,
         {0, 0, 750, 600}},
        // No screen known: only the minimum and the largest window apply.
        {"no screen", {INT_MAX, 700}, kTessalyMinimum, {}, {}, 0, 0, {0, 0, kLargestWindow, 700}},
    };
    for (const TPlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        TScreenRect placed = PlaceMainWindow(c.size, c.minimum, c.frame, c.area, c.desktopLeft, c.desktopTop);
        EXPECT_EQ(placed.Left, c.expected.Left);
        EXPECT_EQ(placed.Top, c.expected.Top);
        EXPECT_EQ(placed.Width, c.expected.Width);
        EXPECT_EQ(placed.Height, c.expected.Height);
    }
}
