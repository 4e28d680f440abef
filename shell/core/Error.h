#pragma once
// The one error type of the suite: an exception that carries the text shown to the user
// and, where the system gave one, its reason (an errno text, a parser's message).

#include <stdexcept>
#include <string>

namespace shell {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason)) {}

    // The system's own words for what went wrong; empty when there are none.
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

// The message as a message box shows it: the message line, then the reason on the next
// line when there is one.
inline std::string MessageWithReason(const Error& e)
{
    return e.Reason().empty() ? std::string(e.what()) : std::string(e.what()) + "\n\r" + e.Reason();
}

} // namespace shell
