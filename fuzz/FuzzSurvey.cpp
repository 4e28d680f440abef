// Survey documents (.kvx): the program's Open with the worked example's ship in the Data
// folder, a save whose file opens again to the same bytes, then the calculation that
// follows every open and a save of its results.
#include "FuzzSupport.h"
#include "kelvara/core/Survey.h"
#include "shell/core/Error.h"

namespace {

const std::string& DataFolder()
{
    static const std::string folder = [] {
        std::string f = fuzz::ScratchFolder() + "Data/";
        std::filesystem::create_directories(f);
        std::filesystem::copy_file(ORVANEL_TEST_DATA "/kelvara/WorkedExample.xml", f + "WorkedExample.xml");
        return f;
    }();
    return folder;
}

std::unique_ptr<kelvara::TSurvey> Open(const std::string& path)
{
    // The window routes messages to a box and the changed flag to the caption.
    return kelvara::OpenSurveyDocument(path, DataFolder(), [](kelvara::TMessageType, const std::string&) {},
                                       [](bool) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<kelvara::TSurvey> survey;
    try {
        survey = Open(fuzz::WriteInput(data, size, "input.kvx"));
    } catch (const shell::Error&) {
        return 0;
    }
    std::string saved = survey->SaveVoyageToString();
    std::string again;
    try {
        again = Open(fuzz::WriteInput(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), "saved.kvx"))
                    ->SaveVoyageToString();
    } catch (const shell::Error& e) {
        fuzz::Finding(std::string("a saved survey does not open: ") + e.what());
    }
    if (again != saved)
        fuzz::Finding("a saved survey opens to other values");
    survey->CalculateAll();
    survey->SaveVoyageToString();
    return 0;
}
