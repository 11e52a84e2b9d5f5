#include "framework/Utilities.h"

#include <filesystem>
#include <system_error>

namespace framework {

bool fileExists(const char* path) {
  if (path == nullptr) return false;
  // The throwing form: not-found answers false, other errors are raised.
  return std::filesystem::exists(std::filesystem::path(path));
}

bool removeFile(const char* path) {
  if (!fileExists(path)) return false;
  std::error_code error;
  return std::filesystem::remove(std::filesystem::path(path), error) && !error;
}

}  // namespace framework
