#pragma once
// File-system tests shared by the subsystems that keep files.

namespace framework {

// True when anything exists at the path (file, folder or other). A path
// that is not there counts as not existing; any other file-system error
// (a folder on the way that cannot be searched, say) is raised as
// std::filesystem::filesystem_error. A null path does not exist.
bool fileExists(const char* path);

// Removes the file (or empty folder) at the path. False when nothing is
// there or the removal fails; never raises for a failed removal.
bool removeFile(const char* path);

}  // namespace framework
