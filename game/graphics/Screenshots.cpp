/*
 * Takes a screenshot in three steps: request sets a flag and stores the callback under m_Lock,
 * captureIfRequested picks both up on the render thread and reads the frame, and save writes the
 * image on the worker. Requests made before the same capture share one image and one file. start
 * must come first, since without a running worker the image is dropped and the callbacks get an
 * empty name.
 */
#include "game/graphics/Screenshots.h"

#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "framework/Worker.h"
#include "framework/platform/Logging.h"
#include "framework/rendering/BackBufferCapture.h"
#include "game/graphics/ScreenshotFiles.h"

namespace grelk {

namespace {

const char* const kFolder = "screenshots";

// A temporary name of its own per screenshot, process and moment, so that
// no two writers ever share one.
std::string temporaryName() {
  static std::atomic<unsigned> counter{0};
  return std::string(kFolder) + "/.partial_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".png";
}

void tell(const std::vector<Screenshots::Written>& waiting, const std::string& file) {
  for (const Screenshots::Written& written : waiting) {
    if (written) written(file);
  }
}

}  // namespace

Screenshots::Screenshots() = default;

Screenshots::~Screenshots() { stop(); }

void Screenshots::start() {
  // A stopped worker cannot start again: each start gets a new one.
  if (m_Worker && !m_Worker->isStopped()) return;
  m_Worker = std::make_shared<framework::Worker>(framework::ThreadRole::GraphicsScreenShotworker);
  m_Worker->start();
}

void Screenshots::stop() {
  if (m_Worker) m_Worker->stopAndJoin();
}

void Screenshots::request(Written onWritten) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Requested = true;
  if (onWritten) m_Waiting.push_back(std::move(onWritten));
}

void Screenshots::captureIfRequested(irr::video::IVideoDriver* driver) {
  std::vector<Written> waiting;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_Requested) return;
    // Flag and callbacks are taken in one locked step, so a request arriving now counts for a
    // later frame. The callbacks run outside the lock and may call request themselves.
    m_Requested = false;
    waiting.swap(m_Waiting);
  }
  irr::video::IImage* image = driver ? framework::irrlicht::captureBackBuffer(driver) : nullptr;
  if (!image && driver) image = driver->createScreenShot();
  if (!image) {
    tell(waiting, {});
    return;
  }
  if (!m_Worker || m_Worker->isStopped()) {
    // The image is reference counted and save drops it, so each path that does not reach save has
    // to do it.
    image->drop();
    tell(waiting, {});
    return;
  }
  std::weak_ptr<Screenshots> weak = weak_from_this();
  // The driver is held as a plain pointer, so stop must finish the queued jobs before the device
  // goes.
  m_Worker->post([weak, image, driver, waiting] {
    const std::shared_ptr<Screenshots> alive = weak.lock();
    if (!alive) {
      image->drop();
      return;
    }
    tell(waiting, alive->save(image, driver));
  });
}

std::string Screenshots::save(irr::video::IImage* image, irr::video::IVideoDriver* driver) {
  if (!image) return {};
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(kFolder, error);
  if (error || !std::filesystem::is_directory(kFolder)) {
    GRELK_ERROR("Could not create the folder \"screenshots\" (" << (error ? error.message() : "not a folder")
                                                               << "); the screenshot is not saved");
    image->drop();
    return {};
  }
  const std::string wanted = screenshotFileName();
  // Written beside its final name and moved there, so a half-written file
  // never carries the name.
  const std::string temporary = temporaryName();
  const bool written = driver && driver->writeImageToFile(image, temporary.c_str());
  image->drop();
  if (!written) {
    GRELK_ERROR("Could not write screenshot " << wanted);
    std::filesystem::remove(temporary, error);
    return {};
  }
  std::string why;
  const std::string name = moveToFreeName(temporary, wanted, why);
  if (name.empty()) {
    GRELK_ERROR("Could not write screenshot " << wanted << ": " << why);
    std::filesystem::remove(temporary, error);
  }
  return name;
}

}  // namespace grelk
