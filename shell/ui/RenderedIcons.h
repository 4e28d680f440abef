#pragma once
// The command icons as drawn at build time (see tools/RenderIcons.cpp): premultiplied
// ARGB pixels, row by row, of each icon file at each size windows show it.

#include <cstddef>
#include <cstdint>

namespace shell {

struct TRenderedIcon {
    const char* FileName; // the resource path, ":/shell/icons/open.svg"
    int Size;             // width and height in pixels
    const uint32_t* Pixels;
};

extern const TRenderedIcon kRenderedIcons[];
extern const size_t kRenderedIconCount;

} // namespace shell
