#pragma once
// Experience points and the three trainable skills (health, strength,
// speed): each skill is asked (Get), answers with its level table (Tell) and
// is told its new level (Set).
#include "framework/messages/families/ExperienceFamilies.h"

namespace framework::messages {

// Points gained, negative when spent (192); the player's total (193).
using AddExperienceMessage = SetExperienceMessage<192>;
using ExperienceTotalMessage = SetExperienceMessage<193>;

using TellHealthExperienceMessage = TellExperienceMessage_base<232>;
using TellStrengthExperienceMessage = TellExperienceMessage_base<233>;
using TellSpeedExperienceMessage = TellExperienceMessage_base<234>;
using SetHealthLevelMessage = SetExperienceMessage<235>;
using SetStrengthLevelMessage = SetExperienceMessage<236>;
using SetSpeedLevelMessage = SetExperienceMessage<237>;
using GetHealthExperienceMessage =
    GetExperienceMessage_base<229, TellHealthExperienceMessage, SetHealthLevelMessage>;
using GetStrengthExperienceMessage =
    GetExperienceMessage_base<230, TellStrengthExperienceMessage, SetStrengthLevelMessage>;
using GetSpeedExperienceMessage = GetExperienceMessage_base<231, TellSpeedExperienceMessage, SetSpeedLevelMessage>;

// Can the player buy an upgrade now? The asker hears the answer.
using AskUpgradeMessage = AskExperienceMessage_base<238>;
using UpgradeAnswerMessage = BoolExperienceMessage<239>;

}  // namespace framework::messages
