// Ship files (Data folder): the data module's reader, and a save whose file reads back to
// the same bytes.
#include "FuzzSupport.h"
#include "kelvara/core/DataModule.h"
#include "shell/core/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kelvara::TDM dm;
    try {
        dm.FillAllTables(fuzz::WriteInput(data, size, "input.xml"));
    } catch (const shell::Error&) {
        return 0;
    }
    std::string saved = dm.SaveAllTablesToString();
    kelvara::TDM again;
    try {
        again.FillAllTables(fuzz::WriteInput(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), "saved.xml"));
    } catch (const shell::Error& e) {
        fuzz::Finding(std::string("a saved ship file does not read: ") + e.what());
    }
    if (again.SaveAllTablesToString() != saved)
        fuzz::Finding("a saved ship file reads to other values");
    return 0;
}
