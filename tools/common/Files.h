#pragma once
// File helpers of the generators: output folders and text files.

#include <string>

namespace tools {

// The run folder every generator writes into (set from the command line).
void setOutputRoot(const std::string& root);
// root + "/" + relative, with the folders created.
std::string outputPath(const std::string& relative);
// Writes text (or bytes) to a path relative to the output root; throws on failure.
void writeFile(const std::string& relative, const std::string& content);
// Parses "generator OUTPUT_ROOT" and sets the root; returns false with a usage line.
bool parseArguments(int argc, char** argv);

}  // namespace tools
