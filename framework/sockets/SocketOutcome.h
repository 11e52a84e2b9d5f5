#pragma once
// What opening a socket came to: success, or a text a player can read
// ("Port 29463 on 0.0.0.0 is taken by another program"). Opening never
// throws: the caller (a menu, the host) shows the text and goes on.
#include <string>
#include <utility>

namespace framework::network {

struct SocketOutcome {
  bool ok = true;
  std::string message;

  static SocketOutcome success() { return {}; }
  static SocketOutcome failure(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace framework::network
