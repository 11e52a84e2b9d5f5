#pragma once
// An entity's sounds, at most one per interval. A sound message (170) sent
// to the entity is forwarded through the Processing to the sound engine
// unless the entity's previous sound is younger than the new message's
// minimum interval (more than that many whole milliseconds must have
// passed). A dropped sound does not move the time of the last one, so a
// steady stream plays about once per interval. An entity without this
// component stays silent; sounds sent through the Processing are never held
// back.
//
// Threads: the entity frame and the World thread both send sounds. The
// decision (the recent flag and the last time) is taken under a small lock,
// and the sound goes out after it is released.
#include <mutex>

#include "framework/Component.h"
#include "framework/messages/catalogue/SoundMessage.h"

namespace framework::component {

class SoundComponent : public Component {
 public:
  SoundComponent();

  void init() override;
  void onSound(const messages::SoundMessage& message);

 private:
  std::mutex m_Lock;
  bool m_Recent = false;
  double m_LastSoundTime;
};

}  // namespace framework::component
