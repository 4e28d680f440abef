#pragma once
// The kinds of message the suite shows: the one list the cores, the windows and the
// command-line programs share. How a kind looks (icon, caption) is the receiver's business.

namespace shell {

enum class TMsgType { Plain, Error, Information, Confirmation, Warning };

} // namespace shell
