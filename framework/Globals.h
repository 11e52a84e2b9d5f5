#pragma once
// Process-wide values that exist before the entry point runs. The program
// start time lives with the clock (Clock.h).
#include <string>

namespace boost {
namespace asio {
namespace ip {
class address;
}
}  // namespace asio
}  // namespace boost

namespace framework {

// "saves": every world lives in saves/<world name>/ beside the program.
const std::string& saveFolderName();
// "Player": the key prefix of the player's components in "player.dat".
const std::string& playerKeyPrefix();

// The version text the uploads send; empty until the entry point sets it,
// which it does first, before any thread starts.
const std::string& versionText();
void setVersionText(const std::string& version);

// The LAN announcement's multicast group, 239.255.138.168.
const boost::asio::ip::address& lanMulticastGroup();

}  // namespace framework
