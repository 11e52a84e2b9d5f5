#pragma once
// A pad without a device: the reading end of a non-blocking pipe stands in
// for the pad's device file, and the test writes the recorded events into
// the other end. Closing that end is the pad being pulled out.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/input/PadEvents.h"
#include "framework/platform/EvdevPadDevice.h"

namespace padtest {

class PipePad {
 public:
  PipePad() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    m_ReadEnd = ends[0];
    m_WriteEnd = ends[1];
  }
  ~PipePad() {
    unplug();
    if (m_ReadEnd >= 0) ::close(m_ReadEnd);
  }
  PipePad(const PipePad&) = delete;
  PipePad& operator=(const PipePad&) = delete;

  // The device reading this pad; it owns the reading end from then on.
  std::unique_ptr<framework::platform::EvdevPadDevice> device(
      framework::platform::EvdevPadDecoder decoder = padDecoder()) {
    const int fd = m_ReadEnd;
    m_ReadEnd = -1;
    return std::make_unique<framework::platform::EvdevPadDevice>(fd, std::move(decoder), "pipe");
  }

  void send(const std::vector<EvdevEvent>& events) {
    sendBytes(reinterpret_cast<const char*>(events.data()), events.size() * sizeof(EvdevEvent));
  }
  void sendBytes(const char* bytes, std::size_t count) {
    if (::write(m_WriteEnd, bytes, count) != static_cast<ssize_t>(count)) std::abort();
  }
  void unplug() {
    if (m_WriteEnd >= 0) ::close(m_WriteEnd);
    m_WriteEnd = -1;
  }

 private:
  int m_ReadEnd = -1;
  int m_WriteEnd = -1;
};

}  // namespace padtest
