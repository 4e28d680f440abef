/*
 * Tests the command-line helpers in cli. PrintError prints an error's text and adds a second line
 * only when the Error carries a reason that is not already part of that text. UsageText lists each
 * command with its arguments and help. Dispatch answers --help, -h and --version on standard
 * output with ExitOk; any other call that names no command prints the usage to standard error with
 * ExitUsage. gtest captures both streams around each call.
 */
#include "shell/core/Cli.h"
#include "shell/core/Error.h"
#include "shell/core/Version.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace shell;

// The companions print an error's text, then the reason underneath when it adds anything.
TEST(Cli, ErrorsPrintTheirReasonOnASecondLine)
{
    // exception_ptr lets a plain runtime_error and shell Error be rethrown and caught through the
    // same std::exception handler.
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

// --help and --version answer on standard output and succeed; anything else that is no
// command is a usage error on standard error.
TEST(Cli, HelpAndVersion)
{
    // The counter is static so the captureless lambda can reach it. It must stay 0, since no case
    // runs the command.
    static int ran = 0;
    const cli::TCommand commands[] = {{"show", 1, "FILE", "Show a file.", [](const cli::TArgs&) { return ++ran, 0; }}};
    const std::string usage = cli::UsageText("demo-cli", commands);
    EXPECT_NE(usage.find("  demo-cli show FILE\n      Show a file.\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("demo-cli --help"), std::string::npos) << usage;
    struct Case {
        std::vector<const char*> Args;
        int Status;
        std::string Out;
        std::string Err;
    } cases[] = {
        {{"--help"}, cli::ExitOk, usage, ""},
        {{"-h"}, cli::ExitOk, usage, ""},
        {{"--version"}, cli::ExitOk, std::string("demo-cli ") + kProgramVersion + "\n", ""},
        {{"--help", "show"}, cli::ExitUsage, "", usage},
        {{"--verbose"}, cli::ExitUsage, "", usage},
        {{}, cli::ExitUsage, "", usage},
    };
    for (Case& c : cases) {
        // argv starts with the program name, as a real main receives it.
        std::vector<char*> argv{const_cast<char*>("demo-cli")};
        for (const char* a : c.Args)
            argv.push_back(const_cast<char*>(a));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // "--help show" is a usage error: --help is accepted only on its own.
        const int status = cli::Dispatch(static_cast<int>(argv.size()), argv.data(), "demo-cli", commands);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Out);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Err);
        EXPECT_EQ(status, c.Status);
    }
    EXPECT_EQ(ran, 0);
}
