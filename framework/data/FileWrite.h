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
// old file as it was and returns false; the first failure of a run is also
// said once on standard error with the folder's name, since a folder that
// refuses writes may refuse the log too. With syncFolder the folder is
// synced after the rename too, so the new name itself survives a power cut;
// a caller writing a batch of files may pass false and call syncFolderOf
// once. A path that is a symbolic link stays one: the link's target is
// replaced (the temporary file lies beside the target).
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         bool syncFolder = true);

// The file a path names once its symbolic links are followed (the path
// itself when it is no link, or when the links loop).
std::string followLinks(const std::string& path);

// Removes the temporary files ("<name>.tmp.<pid>.<n>") that writers which
// are no longer running left in the folder when they were killed mid-write.
// Those of running processes (this one included) stay. Each removal is
// logged; returns how many were removed.
int removeLeftoverTemporaries(const std::string& folder);

// Syncs the folder that holds path; false (with an "[error] " line) on failure.
bool syncFolderOf(const std::string& path);

}  // namespace data
}  // namespace framework
