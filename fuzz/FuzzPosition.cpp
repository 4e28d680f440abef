// Positions as typed: the latitude, longitude and lenient number readers, and the
// writers over whatever they read.
#include "FuzzSupport.h"
#include "marovin/core/UtilsMarovin.h"

namespace {

void Write(double x)
{
    for (int code = 1; code <= 3; ++code)
        marovin::FormatPositionPart(code, x);
    marovin::FormatLatitude(x);
    marovin::FormatLongitude(x);
    marovin::FormatLatitudeGrid(x);
    marovin::FormatLongitudeGrid(x);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text = fuzz::AsText(data, size);
    Write(marovin::TextToNumber(text));
    try {
        Write(marovin::ParseLatitude(text));
    } catch (const marovin::EConvertError&) {
    }
    try {
        Write(marovin::ParseLongitude(text));
    } catch (const marovin::EConvertError&) {
    }
    return 0;
}
