// Report templates (.fr3): the template reader, from the file as the programs load it.
#include "FuzzSupport.h"
#include "shell/core/Error.h"
#include "shell/core/ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        shell::LoadReportTemplate(fuzz::WriteInput(data, size, "Rep.fr3"));
    } catch (const shell::Error&) {
    }
    return 0;
}
