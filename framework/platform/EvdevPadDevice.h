#pragma once
// One open evdev pad: its file, opened non-blocking, and the decoder of its
// events. drain() takes in whatever the kernel has queued and never waits;
// a pad pulled out shows as a failed read, after which the device is done.
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/EvdevPadDecoder.h"

namespace framework::platform {

class EvdevPadDevice {
 public:
  // Takes ownership of `fd`, which must be non-blocking.
  EvdevPadDevice(int fd, EvdevPadDecoder decoder, std::string path);
  ~EvdevPadDevice();
  EvdevPadDevice(const EvdevPadDevice&) = delete;
  EvdevPadDevice& operator=(const EvdevPadDevice&) = delete;

  // Opens the device at `path` when it is a game pad or joystick (buttons
  // and two absolute axes) and reads its axis ranges and current state;
  // null for any other device or one that cannot be opened.
  static std::unique_ptr<EvdevPadDevice> open(const std::string& path);

  // Reads every queued event; false once the device is gone (unplugged or
  // failing), true while it is still there, whether or not anything came.
  bool drain();

  const PadState& state() const { return m_Decoder.state(); }
  const std::string& path() const { return m_Path; }

 private:
  void resyncFromDevice();

  int m_Fd;
  EvdevPadDecoder m_Decoder;
  std::string m_Path;
  // A read may end inside an event (never from the kernel, but from any
  // other file handed to us); the rest comes with the next read.
  std::vector<unsigned char> m_Partial;
};

}  // namespace framework::platform
