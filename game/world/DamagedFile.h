#pragma once
// Small helpers for the files of the voxel world, which are read as
// untrusted input: bounded whole-file reads and keeping a damaged file aside
// so that the game can go on with regenerated data.
#include <cstddef>
#include <string>
#include <vector>

namespace grelk {

enum class FileReadResult {
  Read,     // the bytes are in the buffer (at most the limit)
  Missing,  // nothing at the path
  Failed,   // there, but not readable as a file
};

// Reads at most maxBytes of a file into bytes (replacing its content). A
// longer file gives its first maxBytes; *truncated (when given) tells.
FileReadResult readFileBounded(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                               bool* truncated = nullptr);

// Renames a damaged file to the same name with ".bad" added (numbered
// ".bad.1", ".bad.2", ... when older copies are there; none is replaced),
// and logs it. False (with an "[error] " line) when the
// rename fails.
bool setAsideDamagedFile(const std::string& path);

}  // namespace grelk
