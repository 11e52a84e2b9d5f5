/*
 * Asks a yes/no question on the terminal and ends the process without normal cleanup.
 */
#include "framework/platform/CrashQuestion.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace framework::platform {

bool askYesNo(const std::string& title, const std::string& text) {
  if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO)) return false;
  std::cerr << "\n" << title << "\n" << text << " [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  // Only the first character counts: "yellow" is a yes, " y" a no.
  return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

void exitAtOnce(int code) {
  // _Exit need not flush stdio buffers.
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace framework::platform
