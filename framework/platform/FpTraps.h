#pragma once
// Floating-point traps are a development aid: they are unmasked only when
// TARVOK_FP_TRAPS=1, since a trap kills the process inside third-party code.
namespace framework::platform {
// Returns true when the traps were switched on.
bool enableFpTrapsIfRequested();
}
