/*
 * Answers the two LAN requests of the menu with log lines, for a World that has no LAN host.
 * Installing replaces only the host maker; the client maker stays as it was.
 */
#include "game/app/LanStandIn.h"

#include "framework/Processing.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/platform/Logging.h"

namespace grelk {

void connectLanStandIn(framework::Processing& processing) {
  namespace msg = framework::messages;
  framework::MessageDispatcher& bus = processing.getDispatcher();
  bus.connect<msg::OpenToLanMessage>([](const msg::OpenToLanMessage&) {
    GRELK_INFO("LAN play is not built yet: the game stays closed to the local network");
  });
  bus.connect<msg::ListenForLanGamesMessage>([](const msg::ListenForLanGamesMessage&) {
    GRELK_INFO("LAN play is not built yet: nobody listens for games on the local network");
  });
}

void installLanStandIn(WorldParts& parts) {
  parts.makeNetworkHost = [](const WorldParts::ProcessingPtr& processing) -> std::shared_ptr<NetworkWorld> {
    // A null Processing gets no handlers, and the maker returns no host either way.
    if (processing) connectLanStandIn(*processing);
    return nullptr;
  };
}

}  // namespace grelk
