/*
 * Shared entry point for the command-line companions. Dispatch looks at argv[1]: it answers --help
 * or -h and --version on standard output, and otherwise finds the command of that name, checks its
 * argument count and runs it. An exception from the command is printed and gives ExitFailure. Any
 * other mismatch goes through Usage, which prints to standard error and returns ExitUsage.
 */
#include "Cli.h"

#include "Error.h"
#include "shell/core/Version.h"

#include <exception>
#include <iostream>

namespace shell::cli {

void PrintError(const std::string& text)
{
    std::cerr << "error: " << text << "\n";
}

void PrintError(const std::exception& e)
{
    const std::string text = e.what();
    PrintError(text);
    // The reason gets a second line only for shell::Error, and only when the message text does not
    // already contain it, so a reason quoted in the message is not printed twice.
    if (const auto* error = dynamic_cast<const Error*>(&e))
        if (!error->Reason().empty() && text.find(error->Reason()) == std::string::npos)
            PrintError(error->Reason());
}

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Backslashes are doubled so the output can be read back: a real backslash followed by n
        // prints as \\n, while a line break prints as \n.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string UsageText(const char* program, std::span<const TCommand> commands, const char* note)
{
    std::string text = "usage:\n";
    for (const TCommand& c : commands)
        text += std::string("  ") + program + " " + c.Name + " " + c.Usage + "\n      " + c.Help + "\n";
    text += std::string("  ") + program + " --help\n      Print this text.\n";
    text += std::string("  ") + program + " --version\n      Print the program's version.\n";
    if (note)
        text += note;
    return text;
}

int Usage(const char* program, std::span<const TCommand> commands, const char* note)
{
    std::cerr << UsageText(program, commands, note);
    return ExitUsage;
}

int Dispatch(int argc, char** argv, const char* program, std::span<const TCommand> commands,
             const char* note)
{
    if (argc < 2)
        return Usage(program, commands, note);
    const std::string name = argv[1];
    // --help and --version count only as the sole argument, so "prog --help x" goes on to the
    // command lookup.
    if (argc == 2 && (name == "--help" || name == "-h")) {
        std::cout << UsageText(program, commands, note);
        return ExitOk;
    }
    if (argc == 2 && name == "--version") {
        std::cout << program << " " << kProgramVersion << "\n";
        return ExitOk;
    }
    const TArgs args(argv + 2, argv + argc);
    for (const TCommand& c : commands) {
        if (name != c.Name)
            continue;
        // The count must match exactly; one argument too many or too few prints the usage text.
        if (static_cast<int>(args.size()) != c.ArgCount)
            return Usage(program, commands, note);
        try {
            return c.Run(args);
        } catch (const std::exception& e) {
            PrintError(e);
            return ExitFailure;
        }
    }
    // Reached when no command has the name.
    return Usage(program, commands, note);
}

} // namespace shell::cli
