#pragma once
// Where a screenshot's file goes. Names carry the whole second they are
// taken in, so two screenshots of one second (or of two programs sharing
// the folder) would want the same name: the later one gets a numbered name
// ("screenshot_20140619T153045_2.png") and no screenshot ever replaces
// another.
#include <string>

namespace grelk {

// "screenshots/screenshot_YYYYMMDDTHHMMSS.png" for the local time now.
std::string screenshotFileName();

// The name with the number before its extension: n = 1 is the name itself,
// n = 2 gives "..._2.png", and so on.
std::string numberedFileName(const std::string& name, int n);

// Moves the finished file `temporary` to `wanted`, or to the first numbered
// form of it that no file has yet, without ever replacing a file (the
// claim is one atomic step, safe against other processes). Answers the
// name used, or an empty string when none could be claimed (errorText says
// why); the temporary file is then still there.
std::string moveToFreeName(const std::string& temporary, const std::string& wanted, std::string& errorText);

}  // namespace grelk
