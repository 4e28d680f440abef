#pragma once
// Core texts (UTF-8 std::string) at the Qt edge of the windows.

#include <QString>

#include <string_view>

namespace shell {

inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace shell
