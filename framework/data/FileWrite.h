#pragma once
// Replacing a file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file in the same folder, which is
// flushed, synced and renamed over the old file. Readers therefore see the
// old file or the new one, never a mixture.
#include <cstddef>
#include <string>

namespace framework {
namespace data {

// Writes size bytes to path through a temporary file and a rename. On
// failure logs an "[error] " line, removes the temporary file, leaves any
// old file as it was and returns false. With syncFolder the folder is synced
// after the rename too, so the new name itself survives a power cut; a
// caller writing a batch of files may pass false and call syncFolderOf once.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         bool syncFolder = true);

// Syncs the folder that holds path; false (with an "[error] " line) on failure.
bool syncFolderOf(const std::string& path);

}  // namespace data
}  // namespace framework
