// Waypoint libraries (Waypoints folder): the library reader, and a save whose file reads
// back to the same bytes.
#include "FuzzSupport.h"
#include "marovin/core/RoutePlan.h"
#include "shell/core/Error.h"

namespace {

// Saves the library to the named scratch file and returns its bytes, so that two saves can be
// compared byte for byte.
std::string Saved(marovin::TRoutePlan& plan, const std::string& name)
{
    std::string path = fuzz::ScratchFolder() + name;
    plan.SaveLibrary(path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    marovin::TRoutePlan plan;
    try {
        // An input the reader refuses with its error is an accepted outcome, not a finding.
        plan.OpenLibrary(fuzz::WriteInput(data, size, "input.xml"));
    } catch (const shell::Error&) {
        return 0;
    }
    std::string saved = Saved(plan, "saved.xml");
    marovin::TRoutePlan again;
    // Finding aborts, so the comparison below runs only when the saved library read back. It then
    // checks that a second save matches the first exactly.
    try {
        again.OpenLibrary(fuzz::ScratchFolder() + "saved.xml");
    } catch (const shell::Error& e) {
        fuzz::Finding(std::string("a saved library does not read: ") + e.what());
    }
    if (Saved(again, "again.xml") != saved)
        fuzz::Finding("a saved library reads to other values");
    return 0;
}
