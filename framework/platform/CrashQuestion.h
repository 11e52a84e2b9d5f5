#pragma once
// A yes/no question for the crash path. It asks on the terminal when there is
// one; with no terminal it answers no at once, so it never blocks a headless run.
#include <string>

namespace framework::platform {
bool askYesNo(const std::string& title, const std::string& text);
// Ends the process with the code at once, without static destructors.
[[noreturn]] void exitAtOnce(int code);
}  // namespace framework::platform
