#pragma once
// A Processing the way the tests run one: made with create(), taken through
// its stages as far as the test needs, and at the end stopped, destroyed and
// let go of together with create()'s process-wide handle, so that nothing
// of one test reaches the next.
#include <memory>

#include "framework/Processing.h"

namespace testsupport {

enum class ProcessingStage { Created, Initialised, Started };

// The stages after creation, up to the one asked for.
inline void advanceProcessing(framework::Processing& processing, ProcessingStage upTo = ProcessingStage::Started) {
  if (upTo == ProcessingStage::Created) return;
  processing.init();
  if (upTo == ProcessingStage::Started) processing.start();
}

inline std::shared_ptr<framework::Processing> makeProcessing(ProcessingStage upTo = ProcessingStage::Started) {
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  advanceProcessing(*processing, upTo);
  return processing;
}

// Destroys a processing the test has already stopped, releases create()'s
// handle and drops the caller's. True when nothing else still holds it (an
// entity or a posted call the test forgot would keep it alive).
inline bool endStoppedProcessing(std::shared_ptr<framework::Processing>& processing) {
  if (!processing) return true;
  processing->destroy();
  framework::Processing::releaseCreated();
  std::weak_ptr<framework::Processing> watch = processing;
  processing.reset();
  return watch.expired();
}

// Stops, then ends as above.
inline bool endProcessing(std::shared_ptr<framework::Processing>& processing) {
  if (processing) processing->stop();
  return endStoppedProcessing(processing);
}

}  // namespace testsupport
