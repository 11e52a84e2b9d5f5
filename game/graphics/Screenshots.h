#pragma once
// Screenshots, a part of Graphics. A request from any thread marks the next
// frame; the render thread reads that frame from its back buffer before it
// is shown (the engine's own screenshot reads the front buffer, which is
// black under Xvfb) and hands the image to the worker
// "GraphicsScreenShotworker", which writes it under a name no other
// screenshot has (ScreenshotFiles.h).
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Worker;
}

namespace grelk {

class Screenshots : public std::enable_shared_from_this<Screenshots> {
 public:
  // Told the written file's name once it is there (empty when it could not
  // be written); runs on the screenshot worker.
  using Written = std::function<void(const std::string& file)>;

  Screenshots();
  ~Screenshots();
  Screenshots(const Screenshots&) = delete;
  Screenshots& operator=(const Screenshots&) = delete;

  void start();
  // Writes every queued screenshot, then joins the worker.
  void stop();

  // Any thread: the next captured frame is written.
  void request(Written onWritten = {});
  // Render thread, once the frame is complete and before it is shown.
  void captureIfRequested(irr::video::IVideoDriver* driver);
  // Screenshot worker (or a test): writes the image through the driver's
  // image writers and drops it. Answers the file written, or "".
  std::string save(irr::video::IImage* image, irr::video::IVideoDriver* driver);

 private:
  std::shared_ptr<framework::Worker> m_Worker;
  std::mutex m_Lock;
  bool m_Requested = false;  // m_Lock
  std::vector<Written> m_Waiting;  // m_Lock
};

}  // namespace grelk
