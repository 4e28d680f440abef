// Lashing documents (.tyx): the program's Open, a save whose file opens again to the same
// bytes, then the calculation, its save and the report values.
#include "FuzzSupport.h"
#include "shell/core/Error.h"
#include "tessaly/core/LashingBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<tessaly::TLashingDocument> d;
    try {
        d = tessaly::OpenLashingDocument(fuzz::WriteInput(data, size, "input.tyx"));
    } catch (const shell::Error&) {
        return 0;
    }
    std::string saved = d->VoyageText();
    try {
        std::string again =
            tessaly::OpenLashingDocument(
                fuzz::WriteInput(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), "saved.tyx"))
                ->VoyageText();
        if (again != saved)
            fuzz::Finding("a saved lashing document opens to other values");
    } catch (const shell::Error& e) {
        fuzz::Finding(std::string("a saved lashing document does not open: ") + e.what());
    }
    d->CalculateAll();
    d->VoyageText();
    d->FillReportTable();
    for (const std::string& name : tessaly::ReportValueNames())
        d->ReportValue(name);
    return 0;
}
