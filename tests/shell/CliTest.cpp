#include "shell/core/Cli.h"
#include "shell/core/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace shell;

// The companions print an error's text, then the reason underneath when it adds anything.
TEST(Cli, ErrorsPrintTheirReasonOnASecondLine)
{
    struct Case {
        std::exception_ptr Error;
        const char* Printed;
    };
    const Case cases[] = {
        {std::make_exception_ptr(std::runtime_error("plain")), "error: plain\n"},
        {std::make_exception_ptr(Error("Unable to load the file: a.kvx")), "error: Unable to load the file: a.kvx\n"},
        {std::make_exception_ptr(Error("Can't load file: a.kvx", "Element 'LBP' not found")),
         "error: Can't load file: a.kvx\nerror: Element 'LBP' not found\n"},
        {std::make_exception_ptr(Error("Cannot open file \"a.kvx\". Is a directory", "Is a directory")),
         "error: Cannot open file \"a.kvx\". Is a directory\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        try {
            std::rethrow_exception(c.Error);
        } catch (const std::exception& e) {
            cli::PrintError(e);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Printed);
    }
}
