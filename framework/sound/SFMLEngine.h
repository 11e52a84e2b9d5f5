#pragma once
// The sound engine on SFML's audio module. Every audio call runs on its own
// worker, "SoundWorker": playSound only copies the message's name and
// vectors and queues the play, so the sender (usually "ProcessingWorker")
// never waits for a file to be read or decoded.
//
// Each play loads the file into a fresh buffer, moves the shared listener to
// the message's listener position and direction, places the source and
// plays it at volume 50 with attenuation 1. The buffer is held until a later
// play finds its sound finished.
//
// Without an audio device the engine runs silent: the first job on the
// worker tries the device, and when no sound can play it says so in one
// "[warn ] " line and drops every later play. A file that cannot be loaded
// plays nothing and is named in one "[warn ] " line (once per file).
#include <cstddef>
#include <memory>

#include "framework/interfaces/SoundEngine.h"

namespace framework::sfml {

class SFMLEngine : public engine::SoundEngine {
 public:
  // What the engine has done so far; for tests and diagnostics.
  struct Report {
    bool deviceChecked = false;
    bool silent = false;            // no audio device: nothing is played
    std::size_t played = 0;         // sounds started
    std::size_t notLoaded = 0;      // plays whose file could not be loaded
    std::size_t dropped = 0;        // plays dropped because the engine is silent
    std::size_t held = 0;           // sounds held after the latest prune
  };

  // Creates the worker; nothing runs until start().
  SFMLEngine();
  // Stops and joins the worker, then stops and frees every sound still held.
  ~SFMLEngine() override;
  SFMLEngine(const SFMLEngine&) = delete;
  SFMLEngine& operator=(const SFMLEngine&) = delete;

  void init() override {}
  // Starts "SoundWorker" and queues the device check as its first job.
  // Nothing once the engine has been stopped.
  void start() override;
  // Lets the worker finish the plays already queued, then waits for it.
  // Final: plays queued later are never run, and the worker never runs
  // again (so no SFML call outlives the owner's stop). Sounds already
  // playing go on. Safe to call more than once, from any thread but the
  // worker's own.
  void stop() override;
  void destroy() override {}
  // Copies what it needs and queues the play; returns at once.
  void playSound(const messages::SoundMessage& message) override;

  Report getReport() const;
  // True while "SoundWorker" runs: from start() until stop() has joined it.
  bool isRunning() const;
  // The sounds still playing, counted on the worker after the plays queued
  // so far (for tests and diagnostics); 0 when the worker is not running.
  std::size_t countPlaying();

  struct impl;

 private:
  std::unique_ptr<impl> m_Impl;
};

}  // namespace framework::sfml
