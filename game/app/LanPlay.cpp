/*
 * Fills the World's two LAN makers, one for the host and one for the client, and wires what they
 * make to the running game. Both sides share the same port lookup and avatar maker. Whatever can
 * change between games, the grid and the player, is looked up in the game state at each use
 * instead of being captured here.
 */
#include "game/app/LanPlay.h"

#include <cstdlib>
#include <string>

#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/platform/Logging.h"
#include "framework/rendering/Model.h"
#include "game/app/Settings.h"
#include "game/assets/AssetNames.h"
#include "game/graphics/Graphics.h"
#include "game/network/HostTerrainSinks.h"
#include "game/network/NetworkWorld.h"
#include "game/network/NetworkWorldClient.h"
#include "game/scene/GameAssetHandles.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

namespace {

// The "port" option, which the command line has checked already.
std::uint16_t portOption() {
  const std::shared_ptr<Options> options = Gamestate::get().getOptions();
  const std::string text = options ? options->getPort() : std::string();
  // Missing text and text that does not begin with a number both give 0, which the range check
  // turns into the default port, as it does 70000. The check also keeps the narrowing cast below
  // from wrapping: 65536 would become 0.
  const long port = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
  if (port < 1 || port > 65535) return LanHostOptions().port;
  return static_cast<std::uint16_t>(port);
}

// Prefers the model already held by the Graphics. Without Graphics, handles or that model, a new
// sphere model is made for each call, so an avatar still has a shape.
std::shared_ptr<framework::Model> avatarModel() {
  if (const std::shared_ptr<Graphics> graphics = Gamestate::get().getGraphics()) {
    if (const auto handles = graphics->getAssetHandles()) {
      if (handles->models.modelNetworkAvatar) return handles->models.modelNetworkAvatar;
    }
  }
  return std::make_shared<framework::Model>(assets::meshSphere);
}

}  // namespace

std::shared_ptr<framework::Entity> makeLanAvatar(const WorldParts::ProcessingPtr& processing,
                                                 const framework::Vector4d& position) {
  if (!processing) return nullptr;
  auto avatar = std::make_shared<framework::Entity>(position, processing);
  // Joined to the avatar before the render thread builds it.
  createModelNodeFor(avatar, position, framework::Vector4d(0.3, 0.3, 0.3, 0.0), avatarModel());
  processing->addEntity(avatar);
  return avatar;
}

// The settings are captured by value because the makers run after this call returns, when the
// caller's object may be gone. The port is read only when a maker runs, so options published after
// the install still count.
void installLanPlay(WorldParts& parts, const LanPlaySettings& settings) {
  parts.makeNetworkHost = [settings](const WorldParts::ProcessingPtr& processing) -> std::shared_ptr<NetworkWorld> {
    LanHostOptions options;
    options.address = settings.address;
    options.multicast = settings.multicast;
    options.port = portOption();
    // The captured pointer shares ownership of the Processing, so it lives at least as long as
    // this avatar maker.
    options.makeAvatar = [processing](const framework::Vector4d& position) {
      return makeLanAvatar(processing, position);
    };
    auto host = std::make_shared<NetworkWorld>(processing, std::move(options));
    host->connectHandlers();
    return host;
  };
  parts.makeNetworkClient = [](const WorldParts::ProcessingPtr& processing) -> std::shared_ptr<NetworkWorldClient> {
    auto client = std::make_shared<NetworkWorldClient>(processing, [processing](const framework::Vector4d& position) {
      return makeLanAvatar(processing, position);
    });
    // The host's terrain goes into this game's grid, whichever it is when it arrives.
    const GridFinder findGrid = [] { return Gamestate::get().getGrid(); };
    client->setChunkSink(chunksIntoGrid(findGrid));
    client->setCraterSink(cratersIntoGrid(findGrid));
    // "Join" reaches the game heard on the "port" option; the reports are of
    // whichever player the running game has.
    client->setJoinPort(portOption());
    client->setPlayerFinder([] { return Gamestate::get().getPlayer(); });
    client->connectHandlers();
    return client;
  };
}

}  // namespace grelk
