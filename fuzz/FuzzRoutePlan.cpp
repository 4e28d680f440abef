// Route plans (.mvx): the program's Open (a position the calculation refuses leaves the
// plan open), and a save whose file opens again to the same bytes.
#include "FuzzSupport.h"
#include "marovin/core/RoutePlan.h"
#include "marovin/core/UtilsMarovin.h"
#include "shell/core/Error.h"

namespace {

std::string Saved(const marovin::TRoutePlan& plan, const std::string& name)
{
    std::string path = fuzz::ScratchFolder() + name;
    plan.WriteRoutePlan(path);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    marovin::TRoutePlan plan;
    try {
        marovin::OpenRoutePlanAsProgram(plan, fuzz::WriteInput(data, size, "input.mvx"));
    } catch (const marovin::EConvertError&) {
        // Opened; the window shows the calculation's message.
    } catch (const shell::Error&) {
        return 0;
    }
    std::string saved = Saved(plan, "saved.mvx");
    marovin::TRoutePlan again;
    try {
        again.OpenVoyage(fuzz::ScratchFolder() + "saved.mvx");
    } catch (const shell::Error& e) {
        fuzz::Finding(std::string("a saved route plan does not open: ") + e.what());
    }
    if (Saved(again, "again.mvx") != saved)
        fuzz::Finding("a saved route plan opens to other values");
    return 0;
}
