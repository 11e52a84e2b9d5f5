#pragma once
// Thread names: the OS gets at most 15 bytes (pthread's limit); the full
// name is kept per thread for log lines and crash texts.
#include <string>

namespace framework::platform {
void setCurrentThreadName(const std::string& name);
const std::string& currentThreadName();
}  // namespace framework::platform
