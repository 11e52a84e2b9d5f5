#pragma once
// Problems the log cannot carry, said on standard error: when the log file
// cannot be written, or the game's files cannot be saved, the user would
// otherwise learn nothing. Each topic is said at most once per run, so a
// folder that refuses every write does not flood the terminal.
#include <functional>
#include <string>

namespace framework::platform {

// Writes "tarvok: <text>" and a newline to standard error the first time a
// topic is told; later calls with the same topic do nothing. True when the
// text was written. Any thread.
bool tellTerminalOnce(const std::string& topic, const std::string& text);

// Tests take the lines here instead of standard error (null: standard error
// again) and forget the topics told so far.
void setTerminalSink(std::function<void(const std::string& line)> sink);

// The absolute, normalised name of the folder that holds a file (the
// working folder for a bare file name), for texts that tell where.
std::string absoluteFolderOf(const std::string& filePath);

}  // namespace framework::platform
