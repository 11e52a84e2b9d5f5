#include "framework/sound/SFMLEngine.h"

#include <cmath>
#include <list>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Audio.hpp>
#include <SFML/System/Err.hpp>

#include "framework/math/GrelkVector.h"
#include "framework/platform/Logging.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/SoundMessage.h"

namespace framework::sfml {

namespace {

sf::Vector3f toSfml(const Vector4d& v) {
  return sf::Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

bool isFinite(const Vector4d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// SFML writes its complaints to sf::err(); while one of these lives they go
// into a text of our own instead of the terminal. Only "SoundWorker" uses
// SFML, so no other thread writes there meanwhile.
class SfmlErrorCapture {
 public:
  SfmlErrorCapture() : m_Previous(sf::err().rdbuf(m_Text.rdbuf())) {}
  ~SfmlErrorCapture() { sf::err().rdbuf(m_Previous); }
  SfmlErrorCapture(const SfmlErrorCapture&) = delete;
  SfmlErrorCapture& operator=(const SfmlErrorCapture&) = delete;

  // The first line SFML wrote, if any.
  std::string firstLine() const {
    std::string line;
    std::istringstream in(m_Text.str());
    std::getline(in, line);
    return line;
  }

 private:
  std::ostringstream m_Text;
  std::streambuf* m_Previous;
};

}  // namespace

struct SFMLEngine::impl {
  // A buffer and the sound that plays from it: the buffer must outlive the sound.
  struct SoundSoundBuffer {
    sf::SoundBuffer buffer;
    sf::Sound sound;
  };

  impl() : worker(std::make_shared<Worker>(ThreadRole::SoundWorker)) {}

  virtual ~impl() {
    // The worker touches the list; it must be gone before the list is.
    worker->stopAndJoin();
    playing.clear();
    deviceKeeper.reset();
  }

  // Before the first play on the worker: can a sound play at all?
  void checkDeviceOnce() {
    if (deviceChecked) return;
    deviceChecked = true;
    std::string reason;
    bool works = false;
    {
      SfmlErrorCapture errors;
      // Held for the engine's life: SFML closes the device when its last
      // audio object goes, and reopening it for every play is slow.
      deviceKeeper = std::make_unique<sf::SoundBuffer>();
      // Silence reaches "playing" only on a device. A whole second of it,
      // stopped as soon as it is seen: a shorter probe could finish before
      // its status is read on a busy machine, and the game would then run
      // silent although it has a device.
      const std::vector<sf::Int16> silence(44100, 0);
      if (deviceKeeper->loadFromSamples(silence.data(), silence.size(), 1, 44100)) {
        sf::Sound probe(*deviceKeeper);
        probe.setVolume(0.f);
        probe.play();
        works = probe.getStatus() == sf::Sound::Playing;
        probe.stop();
      }
      reason = errors.firstLine();
    }
    silent = !works;
    if (silent) {
      GRELK_WARN("No audio device" << (reason.empty() ? "" : " (" + reason + ")")
                                   << ": the game runs without sound");
    }
    std::lock_guard<std::mutex> lock(reportMutex);
    report.deviceChecked = true;
    report.silent = silent;
  }

  void playOnWorker(const std::string& name, const Vector4d& source, const Vector4d& listenerPosition,
                    const Vector4d& listenerDirection) {
    checkDeviceOnce();
    if (silent) {
      std::lock_guard<std::mutex> lock(reportMutex);
      ++report.dropped;
      return;
    }
    auto record = std::make_shared<SoundSoundBuffer>();
    bool loaded = false;
    {
      SfmlErrorCapture errors;
      loaded = record->buffer.loadFromFile(name);
    }
    if (!loaded) {
      if (reportedMissing.insert(name).second) {
        GRELK_WARN("Sound file " << name << " could not be loaded; it stays silent");
      }
      prune();
      std::lock_guard<std::mutex> lock(reportMutex);
      ++report.notLoaded;
      report.held = playing.size();
      return;
    }
    // The listener is shared by every sound: the newest message moves it.
    if (isFinite(listenerPosition)) sf::Listener::setPosition(toSfml(listenerPosition));
    // A zero direction (senders of plain sounds send all zeros) has no
    // orientation; the listener keeps the one it had.
    if (isFinite(listenerDirection) &&
        (listenerDirection.x != 0.0 || listenerDirection.y != 0.0 || listenerDirection.z != 0.0)) {
      sf::Listener::setDirection(toSfml(listenerDirection));
    }
    record->sound.setBuffer(record->buffer);
    if (isFinite(source)) record->sound.setPosition(toSfml(source));
    record->sound.setVolume(50.f);
    record->sound.setAttenuation(1.f);
    // Finished sounds are freed before the new one joins the list: a short
    // sound may already have ended by now on a busy machine, and it is still
    // held until the next play like any other.
    prune();
    record->sound.play();
    playing.push_back(record);
    std::lock_guard<std::mutex> lock(reportMutex);
    ++report.played;
    report.held = playing.size();
  }

  // Frees every sound that is no longer playing.
  void prune() {
    playing.remove_if([](const std::shared_ptr<SoundSoundBuffer>& record) {
      return record->sound.getStatus() != sf::Sound::Playing;
    });
  }

  std::shared_ptr<Worker> worker;
  // Guards stopped; held while the worker starts, so that a stop is never
  // followed by a start that slipped in before it.
  std::mutex lifeLock;
  bool stopped = false;
  // Touched only on the worker (and by the destructor once it has ended).
  std::list<std::shared_ptr<SoundSoundBuffer>> playing;
  std::unique_ptr<sf::SoundBuffer> deviceKeeper;
  std::set<std::string> reportedMissing;
  bool deviceChecked = false;
  bool silent = false;

  mutable std::mutex reportMutex;
  Report report;
};

SFMLEngine::SFMLEngine() : m_Impl(std::make_unique<impl>()) {}

SFMLEngine::~SFMLEngine() = default;

void SFMLEngine::start() {
  std::lock_guard<std::mutex> lock(m_Impl->lifeLock);
  if (m_Impl->stopped) return;
  m_Impl->worker->start();
  // Said at start-up rather than at the first sound.
  impl* state = m_Impl.get();
  m_Impl->worker->post([state] { state->checkDeviceOnce(); });
}

void SFMLEngine::stop() {
  {
    std::lock_guard<std::mutex> lock(m_Impl->lifeLock);
    m_Impl->stopped = true;
  }
  m_Impl->worker->stopAndJoin();
}

bool SFMLEngine::isRunning() const { return m_Impl->worker->hasThread(); }

void SFMLEngine::playSound(const messages::SoundMessage& message) {
  impl* state = m_Impl.get();
  // Always queued, even on the worker itself: a play never runs inside the
  // sender's handler.
  m_Impl->worker->post([state, name = message.getSoundName(), source = message.getSourcePosition(),
                        listener = message.getListenerPosition(),
                        direction = message.getListenerDirection()] {
    state->playOnWorker(name, source, listener, direction);
  });
}

std::size_t SFMLEngine::countPlaying() {
  impl* state = m_Impl.get();
  std::size_t count = 0;
  // The list and SFML belong to the worker: the count is taken there.
  const bool counted = m_Impl->worker->invokeAndWait([state, &count] {
    for (const auto& record : state->playing) count += record->sound.getStatus() == sf::Sound::Playing;
  });
  return counted ? count : 0;
}

SFMLEngine::Report SFMLEngine::getReport() const {
  std::lock_guard<std::mutex> lock(m_Impl->reportMutex);
  return m_Impl->report;
}

}  // namespace framework::sfml
