// The catalogue table against the types and their headers: every row names
// a type that exists under that name, with the row's id, flags and type, and
// a made message carries them; every message name that the catalogue's
// headers declare has its row; ids are sorted, unique and leave exactly the
// known gaps.
#include <gtest/gtest.h>

#include <boost/core/demangle.hpp>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/messages/Catalogue.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/PortalMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/messages/HelpTextMessage.h"
#include "game/network/ChunkData.h"
#include "support/SourceTree.h"

namespace {

namespace fm = framework::messages;
namespace fi = framework::input;
using framework::messages::CatalogueEntry;
using framework::messages::Message_base;

// Stands in for the items layer's cost value in the one template that holds
// a cost by value.
struct TestCost {};

// The id and flags read from a message object, to be held against the constants of its type and
// against the table.
struct Header {
  std::uint16_t id;
  std::uint32_t flags;
};

// Makes one message of type T and reads its header back. Only the branch that fits T is compiled,
// so a type without a default constructor must accept the arguments of the second branch; any
// other kind of constructor stops the build here and needs a branch of its own.
template <class T>
Header headerOfMadeMessage() {
  if constexpr (std::is_default_constructible<T>::value) {
    const T message{};
    // Reads through the base, so the values are those stored in the header and a member of the
    // same name in T cannot hide them.
    const Message_base& base = message;
    return {base.getMessageId(), base.getFlags()};
  } else {
    const T message(TestCost{}, grelk::InventoryAnswer());
    const Message_base& base = message;
    return {base.getMessageId(), base.getFlags()};
  }
}

// The compiler's name of a type as the table spells it: without the casts
// and suffixes it gives template arguments ("(unsigned short)136", "1u"),
// std::string by that name and without the blank between closing brackets.
std::string tableSpelling(std::string name) {
  // The string type goes first, since the next step tidies what this one leaves. In a vector of
  // strings the compiler may write a blank before the last bracket; the result is then
  // "std::vector<std::string >", which the next line turns into "std::vector<std::string>".
  name = std::regex_replace(
      name, std::regex(R"(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> ?>)"),
      "std::string");
  name = std::regex_replace(name, std::regex(R"(std::string >)"), "std::string>");
  // Drops the cast before a number, so "(unsigned short)136" becomes "136".
  name = std::regex_replace(name, std::regex(R"(\(unsigned short\))"), "");
  // Removes the suffix of a whole number only: "1u" becomes "1", while digits inside a name such
  // as "a1u" stay, because no word boundary comes before them.
  name = std::regex_replace(name, std::regex(R"(\b(\d+)u\b)"), "$1");
  // Searches from the start after each erased blank, so runs of brackets close up fully: "> > >"
  // becomes ">> >" and then ">>>". Each pass shortens the text, so the loop ends.
  for (std::size_t at = name.find("> >"); at != std::string::npos; at = name.find("> >")) name.erase(at + 1, 1);
  return name;
}

// Builds the name from the type itself, following aliases to what they stand for. That is why an
// alias bound to the wrong type shows up as a different text in the table comparison.
template <class T>
std::string typeNameOf() {
  return tableSpelling(boost::core::demangle(typeid(T).name()));
}

// A message type under the name the code writes for it.
struct NamedType {
  std::string spelled;  // as written here, namespace shorthand included
  std::string name;     // the name alone, as the table's alias column holds it
  // Taken from the type's own constants; the field made below holds the same two values as a real
  // object reports them.
  std::uint16_t id;
  std::uint32_t flags;
  // The full type as tableSpelling() writes it, compared letter for letter with the row's type
  // column.
  std::string type;
  Header made;
};

// Collects what the tests need about T. The type text is worked out from T unless the caller
// passes one, which is needed where the table holds a different name than the compiler gives.
template <class T>
NamedType named(const std::string& spelled, const std::string& type = typeNameOf<T>()) {
  // These three rules are checked while compiling, so a message type that breaks one stops the
  // build before any test runs.
  static_assert(std::is_base_of<Message_base, T>::value, "every message derives the header");
  static_assert(std::has_virtual_destructor<T>::value, "destroyed through the header");
  static_assert(std::is_copy_constructible<T>::value, "messages are values");
  // Keeps what follows the last colon: "fm::HealMessage" gives "HealMessage". A name without a
  // colon is kept whole, because npos + 1 wraps round to 0.
  return {spelled, spelled.substr(spelled.rfind(':') + 1), T::id, T::flags, type, headerOfMadeMessage<T>()};
}

// The # turns the argument into text as it is written, so the type and its name cannot drift
// apart. The row for RemoveCostFromInventory calls named() directly, because there the type is
// made with TestCost and the table knows it by another name.
#define NAMED(T) named<T>(#T)

// Every name the code may write, one line each: a name that a header lacks
// does not compile, and a name bound to the wrong type fails the checks below.
const std::vector<NamedType>& namedTypes() {
  // Built once, on the first call, which also makes one message of each type; later calls return
  // the same list. A new message type with a header in the table needs a line here, or
  // EveryNameIsTheTypeOfItsRow fails.
  static const std::vector<NamedType> types = {
      NAMED(fm::ReleaseObjectIdMessage),
      NAMED(fm::DamageMessage),
      NAMED(fm::HealMessage),
      NAMED(fm::HealthReportMessage),
      NAMED(fm::PlayerHealthMessage),
      NAMED(fm::HealthFractionMessage),
      NAMED(fm::RestoreHealthMessage),
      NAMED(fm::RefillFuelMessage),
      NAMED(fm::PickedUpMessage),
      NAMED(fm::ArrivedMessage),
      NAMED(fm::DropHeldMessage),
      NAMED(fm::DetectedMessage),
      NAMED(fm::EnteredWaterMessage),
      NAMED(fm::LeftWaterMessage),
      NAMED(fm::SelectSlotMessage),
      NAMED(fm::SelectedSlotMessage),
      NAMED(fm::OnTheWayMessage),
      NAMED(fm::AimedEntityMessage),
      NAMED(fm::SetDestinationMessage),
      NAMED(fm::AttackMessage),
      NAMED(fm::FleeMessage),
      NAMED(fm::DropDestinationMessage),
      NAMED(fm::CarryObjectMessage),
      NAMED(fm::StrengthReportMessage),
      NAMED(fm::PlayerStrengthMessage),
      NAMED(fm::AddStrengthMessage),
      NAMED(fm::MaxSpeedMessage),
      NAMED(fm::FuelReportMessage),
      NAMED(fm::PlayerFuelMessage),
      NAMED(fm::HoldEntityMessage),
      NAMED(fm::HoldWeaponMessage),
      NAMED(fm::JourneyMessage),
      NAMED(fm::SpeedReportMessage),
      NAMED(fm::ItemAvailableMessage),
      NAMED(fm::StorehouseMessage),
      NAMED(fm::AddFuelMessage),
      NAMED(fm::FoodTargetMessage),
      NAMED(fm::ReachedFoodMessage),
      NAMED(fm::FoodTargetTakenMessage),
      NAMED(fm::FoodTargetEndedMessage),
      NAMED(fm::SeekEndedMessage),
      NAMED(fm::FlyMoveMessage),
      NAMED(fm::UseItemMessage),
      NAMED(fm::DestroyedMessage),
      NAMED(fm::ShadowOffMessage),
      NAMED(fm::ShadowOnMessage),
      NAMED(fm::OldAgeMessage),
      NAMED(fm::PlacePreviewMessage),
      NAMED(fm::CallBuddyMessage),
      NAMED(fm::FollowEndedMessage),
      NAMED(fm::ThrownMessage),
      NAMED(fm::DeactivateAllToolsMessage),
      NAMED(fm::ToolActionMessage),
      NAMED(fm::ToolSecondActionMessage),
      NAMED(fm::ToolActionOnEntityMessage),
      NAMED(fm::NowHoldingMessage),
      NAMED(fm::LetGoMessage),
      NAMED(fm::LetGoAtMessage),
      NAMED(fm::PlantMessage),
      NAMED(grelk::BridgeStartSetMessage),
      NAMED(grelk::BuildBridgeMessage),
      NAMED(fm::DropToolMessage),
      NAMED(fm::FindBombGatherMessage),
      NAMED(fm::BombGatherAnswerMessage),
      NAMED(fm::RaiseProtectionMessage),
      NAMED(fm::DropProtectionMessage),
      NAMED(grelk::PlayerCreatedMessage),
      NAMED(fm::TouchedRobotMessage),
      NAMED(fm::InsertCircuitBoardMessage),
      NAMED(grelk::BuddyNumberMessage),
      NAMED(fm::ThrowHeldMessage),
      NAMED(fm::RestResourcesDestroyedMessage),
      NAMED(fm::CarryingEndedMessage),
      NAMED(fm::RobotSwitchedOffMessage),
      NAMED(fm::RobotSwitchedOnMessage),
      NAMED(fm::RespawnedMessage),
      NAMED(fm::ExploreKeyMessage),
      NAMED(fm::StoryContinuedMessage),
      NAMED(fm::IslandCreatedMessage),
      NAMED(grelk::IsOnSameIslandMessage),
      NAMED(grelk::GetIslandAtPositionMessageTwo),
      NAMED(grelk::FindPortalMessage),
      NAMED(grelk::TeleportToPortalMessage),
      NAMED(grelk::TeleportedMessage),
      NAMED(fm::NothingToCarryMessage),
      NAMED(fm::CollisionMessage),
      NAMED(fm::SwimmingCollisionMessage),
      NAMED(fm::VelocityMessage),
      NAMED(fm::VelocityReportMessage),
      NAMED(fm::ForceMessage),
      NAMED(fm::ImpulseMessage),
      NAMED(fm::AddVelocityMessage),
      NAMED(fm::AngularFactorMessage),
      NAMED(fm::FrictionMessage),
      NAMED(fm::AiCollisionMessage),
      NAMED(fm::SetQuaternionMessage),
      NAMED(fm::AddRotateMessage),
      NAMED(fm::AddRotatePlayerMessage),
      NAMED(fm::RotateToMessage),
      NAMED(fm::CameraDataMessage),
      NAMED(fm::MoveForwardMessage),
      NAMED(fm::MoveBackwardMessage),
      NAMED(fm::MoveLeftMessage),
      NAMED(fm::MoveRightMessage),
      NAMED(fm::MoveUpMessage),
      NAMED(fm::MoveDownMessage),
      NAMED(fm::MoveSpeedFactorMessage),
      NAMED(fm::WalkMoveMessage),
      NAMED(fm::PushMessage),
      NAMED(fm::LiftPushMessage),
      NAMED(fm::DoRaycastMessage),
      NAMED(fm::RaycastDataMessage),
      NAMED(fm::RaycastResultMessage),
      NAMED(fm::ReleasedMessage),
      NAMED(fm::DeactivateBodyMessage),
      NAMED(fm::AddShapeMessage),
      NAMED(fm::RemoveBodyMessage),
      NAMED(fm::UnregisterBodyMessage),
      NAMED(fm::AddBodyMessage),
      NAMED(fm::RemoveShapeMessage),
      NAMED(fm::ShowAimMarkerMessage),
      NAMED(fm::HideAimMarkerMessage),
      NAMED(fm::AddConstraintMessage),
      NAMED(fm::RemoveConstraintMessage),
      NAMED(fm::FlyUsingFuelMessage),
      NAMED(fm::OutOfFuelMessage),
      NAMED(fm::StandingMessage),
      NAMED(fm::GravityMessage),
      NAMED(fm::MassMessage),
      NAMED(fm::MassMessagePhysics),
      NAMED(fm::PositionMessage),
      NAMED(fm::PlaceBodyMessage),
      NAMED(fm::ScaleMessage),
      NAMED(fm::OrientationMessage),
      NAMED(fm::LookAnglesMessage),
      NAMED(fm::ApplyMaterialMessage),
      NAMED(fm::RemoveNodeMessage),
      NAMED(fm::GraphicsAddRemoveMessage),
      NAMED(fm::RemoveSceneNodeMessage),
      NAMED(fm::DeactivateNodeMessage),
      NAMED(fm::ActivateNodeMessage),
      NAMED(fm::AddShadowMessage),
      NAMED(fm::RemoveShadowMessage),
      NAMED(fm::AddGlowMessage),
      NAMED(fm::RemoveGlowMessage),
      NAMED(fm::DayfactorMessage),
      NAMED(fm::SetVideomodeMessage),
      NAMED(fm::ScreenResizeMessage),
      NAMED(fm::CloudMaterialMessage),
      NAMED(fm::FogMessage),
      NAMED(fm::KeyMessage),
      NAMED(fm::MouseMessage),
      NAMED(fm::LeftButtonDownMessage),
      NAMED(fm::RightButtonDownMessage),
      NAMED(fm::ToggleThirdPersonMessage),
      NAMED(fm::RightDragMessage),
      NAMED(fm::LeftButtonHeldMessage),
      NAMED(fm::PreviousSlotMessage),
      NAMED(fm::NextSlotMessage),
      NAMED(fm::SoundMessage),
      NAMED(fm::ConnectMessage),
      NAMED(fm::DisconnectMessage),
      NAMED(fm::ServerTextMessage),
      NAMED(fm::ClientIdMessage),
      NAMED(fm::OtherClientsMessage),
      NAMED(fm::ChunkDataMessage),
      NAMED(fm::OtherClientsPositionsMessage),
      NAMED(fm::ChunksSentMessage),
      NAMED(fm::DigCraterMessage),
      NAMED(fm::CarveTerrainMessage),
      NAMED(fm::FillTerrainMessage),
      NAMED(fm::OpenToLanMessage),
      NAMED(fm::JoinLanGameMessage),
      NAMED(fm::ListenForLanGamesMessage),
      NAMED(fm::LanStatusMessage),
      NAMED(grelk::TakenIntoInventoryMessage),
      NAMED(grelk::LaunchItemMessage),
      NAMED(grelk::InventoryTotalMessage),
      NAMED(grelk::UseItemOfTypeMessage),
      NAMED(fm::AddExperienceMessage),
      NAMED(fm::ExperienceTotalMessage),
      NAMED(grelk::RefreshToolMessage),
      NAMED(fm::ExploreRequestMessage),
      NAMED(grelk::ExploreInventoryMessage),
      NAMED(grelk::UpdateInventoryWindowCountMessage),
      NAMED(grelk::StoreItemMessage),
      // The cost is the items layer's; any cost type gives the same id and flags.
      named<grelk::BasicRemoveCostFromInventory<TestCost>>("grelk::RemoveCostFromInventory",
                                                          "grelk::RemoveCostFromInventory"),
      NAMED(grelk::HasItemsInInventoryMessage),
      NAMED(grelk::CanBuildAnythingMessage),
      NAMED(grelk::HasRoomMessage),
      NAMED(grelk::InventoryFullMessage),
      NAMED(fm::TerrainDugMessage),
      NAMED(fm::GridEntityMessage),
      NAMED(fm::ChunkIsReadyMessage),
      NAMED(fm::IsChunkReadyMessage),
      NAMED(fm::DoesChunkExistMessage),
      NAMED(fm::ChunkExistsMessage),
      NAMED(fm::IslandPlacedMessage),
      NAMED(fm::RespawnMessage),
      NAMED(fm::ShowHintMessage),
      NAMED(fm::WithdrawHintMessage),
      NAMED(fm::ResumePlayMessage),
      NAMED(fm::LeavePlayMessage),
      NAMED(grelk::NewGameMessage),
      NAMED(grelk::LoadGameMessage),
      NAMED(fm::ExitRequestedMessage),
      NAMED(grelk::gui::GuiMessage),
      NAMED(grelk::gui::GuiMouseCursorMessage),
      NAMED(fi::SetMouseCursorPositionMessage),
      NAMED(fi::SetRelativeMouseCursorPositionMessage),
      NAMED(grelk::gui::ContinueButtonSetStateMessage),
      NAMED(fm::HideMenusMessage),
      NAMED(fi::InjectLeftMouseClickDownMessage),
      NAMED(fi::InjectLeftMouseClickUpMessage),
      NAMED(fm::GetHealthExperienceMessage),
      NAMED(fm::GetStrengthExperienceMessage),
      NAMED(fm::GetSpeedExperienceMessage),
      NAMED(fm::TellHealthExperienceMessage),
      NAMED(fm::TellStrengthExperienceMessage),
      NAMED(fm::TellSpeedExperienceMessage),
      NAMED(fm::SetHealthLevelMessage),
      NAMED(fm::SetStrengthLevelMessage),
      NAMED(fm::SetSpeedLevelMessage),
      NAMED(fm::AskUpgradeMessage),
      NAMED(fm::UpgradeAnswerMessage),
      NAMED(fi::GameControllerDPadMessage),
      NAMED(fi::GameContollerThumbStickMessage),
      NAMED(fi::GameContollerTriggerMessage),
      NAMED(fi::GameControllerButtonsHeldMessage),
      NAMED(fi::GameControllerButtonsReleasedMessage),
      NAMED(fi::GameControllerButtonsPressedMessage),
  };
  return types;
}

#undef NAMED

// Goes through the rows from the start and returns the first one with this alias, or null if there
// is none, so callers have to check before using it. The names are compared as text, not as
// pointers.
const CatalogueEntry* rowNamed(const std::string& name) {
  for (const CatalogueEntry* row = fm::catalogueBegin(); row != fm::catalogueEnd(); ++row) {
    if (name == row->alias) return row;
  }
  return nullptr;
}

// Checks the table by itself, without looking at any message type.
TEST(MessageCatalogue, RowsAreSortedAndEachIdAndNameIsUsedOnce) {
  std::set<std::uint16_t> seenIds;
  std::set<std::string> seenNames;
  // Starting at 0 means the first row must have an id above 0, which fits 0 being listed among the
  // gaps in the next test.
  std::uint16_t previous = 0;
  for (const CatalogueEntry* row = fm::catalogueBegin(); row != fm::catalogueEnd(); ++row) {
    // Strictly greater, so an equal id fails as well as a smaller one.
    EXPECT_GT(row->id, previous) << row->type;
    EXPECT_LE(row->id, 245) << row->type;
    // Names a repeated id even where the order is broken: in 5, 7, 5 the line above only sees that
    // 5 is not above 7, while this one sees that 5 was used before.
    EXPECT_TRUE(seenIds.insert(row->id).second) << row->id;
    // Exactly one of these two values is allowed; a row with both bits set, or with none, fails.
    EXPECT_TRUE(row->flags == 1u || row->flags == 0x40000000u) << row->type;
    // Letters only, beginning with a capital, so an empty alias, a digit or an underscore fails.
    // The whole alias has to match, not just a part of it.
    EXPECT_TRUE(std::regex_match(row->alias, std::regex("[A-Z][A-Za-z]*"))) << row->id << ": '" << row->alias << "'";
    EXPECT_TRUE(seenNames.insert(row->alias).second) << row->id << ": " << row->alias << " names two ids";
    const std::string meaning = row->meaning;
    // A meaning has to be there and must fit on one line.
    EXPECT_FALSE(meaning.empty()) << row->alias;
    EXPECT_EQ(meaning.find('\n'), std::string::npos) << row->alias;
    previous = row->id;
  }
}

TEST(MessageCatalogue, UnusedIdsAreExactlyTheKnownGaps) {
  // When a new message takes one of these ids, the id has to leave this list; when a message is
  // removed, its id has to be added.
  const std::set<std::uint16_t> gaps = {0, 9, 21, 45, 51, 55, 139, 142, 158, 159, 162, 182, 204, 206};
  for (std::uint16_t id = 0; id <= 245; ++id) {
    // Works in both directions: a gap that has a row fails, and so does an id outside the list
    // that has none.
    EXPECT_EQ(fm::findCatalogueEntry(id) == nullptr, gaps.count(id) == 1) << "id " << id;
  }
  // There are 246 ids from 0 to 245 and 14 gaps, so 232 rows are expected. This also counts rows
  // the loop cannot see, such as one with an id above 245.
  EXPECT_EQ(fm::catalogueSize(), 246u - gaps.size());
}

// Compares the list of types with the table from both sides: first each type against its row, then
// each row against the ids the types have covered.
TEST(MessageCatalogue, EveryNameIsTheTypeOfItsRow) {
  std::set<std::uint16_t> covered;
  for (const NamedType& named : namedTypes()) {
    const CatalogueEntry* row = rowNamed(named.name);
    // Reports the missing row and goes on with the next type, so one run shows all the missing
    // names.
    if (row == nullptr) {
      ADD_FAILURE() << named.spelled << " has no row";
      continue;
    }
    EXPECT_EQ(named.id, row->id) << named.spelled;
    EXPECT_EQ(named.flags, row->flags) << named.spelled;
    EXPECT_EQ(named.type, row->type) << named.spelled;
    // A type that can be named here has a header, so its row must say which one.
    EXPECT_STRNE(row->header, "") << named.spelled;
    // An id may be reached by one name only. Without this check, two types sharing an id could go
    // unnoticed in the count of covered ids.
    EXPECT_TRUE(covered.insert(named.id).second) << "two names for id " << named.id;
  }
  // Rows without a type here are exactly those built with their subsystem.
  for (const CatalogueEntry* row = fm::catalogueBegin(); row != fm::catalogueEnd(); ++row) {
    // Both sides must agree: a row with a header needs a type in namedTypes(), and a row whose
    // header is empty must not have one. A type added to the table but not to the list therefore
    // fails here.
    EXPECT_EQ(covered.count(row->id) == 1, std::string(row->header) != "") << row->alias;
  }
}

// The id and flags a made message carries at run time, not only the
// compile-time constants.
TEST(MessageCatalogue, MadeMessagesCarryTheirRowHeader) {
  // The test above compares constants, which would still match if a constructor passed other
  // values to the base; this one compares what the finished object holds.
  for (const NamedType& named : namedTypes()) {
    const CatalogueEntry* row = rowNamed(named.name);
    if (row == nullptr) continue;  // reported by the test above
    EXPECT_EQ(named.made.id, row->id) << named.spelled;
    EXPECT_EQ(named.made.flags, row->flags) << named.spelled;
  }
}

// A message name a header declares: an alias of a family member, or a class
// of its own over its id.
struct Declaration {
  std::string name;
  std::uint16_t id;
  // Only used in failure messages, so that the reader can go straight to the declaration.
  std::string where;  // file:line
};

// Finds message names by reading the header as text, with no compiler involved. It knows two
// forms, an alias and a class over its id, and in both the id has to be a plain number right after
// the opening bracket. An id written as a constant is not found.
std::vector<Declaration> declarationsIn(const std::filesystem::path& file) {
  const std::string text = testsupport::readSourceText(file);
  const auto lineOf = [&text](std::ptrdiff_t position) {
    return 1 + std::count(text.begin(), text.begin() + position, '\n');
  };
  std::vector<Declaration> found;
  // Maps the name of each class found in this file to its place in the result, so that the last
  // step can rename the entry.
  std::map<std::string, std::size_t> classes;
  // Takes the name and the first template argument: "using SomeMessage = Family<12, float>" gives
  // SomeMessage and 12. An alias whose first argument is not a number does not match.
  const std::regex alias(R"(using\s+(\w+)\s*=\s*[\w:]+<\s*(\d+))");
  // The same for a class of its own, with or without final: "class SomeMessage : public Base<34>"
  // gives SomeMessage and 34. The base that carries the id has to come first and be public.
  const std::regex ownClass(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+[\w:]+<\s*(\d+))");
  // The aliases are collected before the classes, so the result is ordered by form and not by
  // line.
  for (const std::regex* pattern : {&alias, &ownClass}) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), *pattern); it != std::sregex_iterator(); ++it) {
      const std::smatch& match = *it;
      // Stored before push_back(), when the size of the list is exactly the index the new entry
      // will get.
      if (pattern == &ownClass) classes[match[1]] = found.size();
      found.push_back({match[1], static_cast<std::uint16_t>(std::stoi(match[2])),
                       testsupport::relativeSourcePath(file) + ":" + std::to_string(lineOf(match.position(0)))});
    }
  }
  // A class template that the code uses through its default arguments goes
  // by the alias of that use (`using RemoveCostFromInventory =
  // BasicRemoveCostFromInventory<>;`).
  const std::regex defaultUse(R"(using\s+(\w+)\s*=\s*(\w+)<\s*>)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), defaultUse); it != std::sregex_iterator(); ++it) {
    // Only classes found in this same file are known here. The template and the alias of its
    // default use must therefore stand in one header, or the entry keeps the template's own name.
    const auto template_ = classes.find((*it)[2]);
    // Changes the name and leaves id and place as they are: the entry for
    // BasicRemoveCostFromInventory becomes RemoveCostFromInventory, which is the name the table
    // holds.
    if (template_ != classes.end()) found[template_->second].name = (*it)[1];
  }
  return found;
}

std::vector<std::filesystem::path> catalogueHeaders() {
  // Gathers the .h files from both message folders. A header kept elsewhere is not searched, and
  // its row would be missing from the count in the test below.
  std::vector<std::filesystem::path> headers;
  for (const char* folder : {"framework/messages", "game/messages"}) {
    for (const auto& file : testsupport::sourceFilesUnder(testsupport::sourceRoot() / folder)) {
      if (file.extension() == ".h") headers.push_back(file);
    }
  }
  return headers;
}

// Goes from the headers to the table, the opposite way to the tests over namedTypes(). It catches
// a message that was declared in a header but never entered in the table, which the hand-written
// list cannot notice.
TEST(MessageCatalogue, EveryNameTheHeadersDeclareHasItsRow) {
  std::size_t declarations = 0;
  for (const auto& header : catalogueHeaders()) {
    for (const Declaration& declared : declarationsIn(header)) {
      // Counted before the row is looked up, so names without a row count too.
      ++declarations;
      const CatalogueEntry* row = fm::findCatalogueEntry(declared.id);
      if (row == nullptr) {
        ADD_FAILURE() << declared.where << ": " << declared.name << " has id " << declared.id << ", which has no row";
        continue;
      }
      // The row was found by its id, so a different alias means that the header and the table
      // disagree on the name for this id.
      EXPECT_EQ(declared.name, row->alias) << declared.where << ": id " << declared.id;
    }
  }
  // Every row with a header is declared somewhere: finding fewer means the
  // headers were not found or not read.
  std::size_t rowsWithHeader = 0;
  for (const CatalogueEntry* row = fm::catalogueBegin(); row != fm::catalogueEnd(); ++row) {
    // Adds 1 for a row with a header and 0 for one without.
    rowsWithHeader += std::string(row->header) != "";
  }
  // If no header were found, the loops above would have nothing to check and the test would pass;
  // this comparison prevents that. It asks for at least as many and not for the same number,
  // because a name may be declared in more than one header.
  EXPECT_GE(declarations, rowsWithHeader) << "under " << testsupport::sourceRoot();
}

// The header column is where code finds a name: the header declares it, or
// includes the catalogue header that does.
TEST(MessageCatalogue, EachRowsHeaderBringsItsName) {
  // Matches only includes from the catalogue folder, with the path captured as it is written from
  // the source root.
  const std::regex include(R"(#include\s+"(framework/messages/catalogue/\w+\.h)\")");
  for (const CatalogueEntry* row = fm::catalogueBegin(); row != fm::catalogueEnd(); ++row) {
    // Rows with an empty header column have no file to look in.
    if (std::string(row->header).empty()) continue;
    const auto header = testsupport::sourceRoot() / row->header;
    // Ends the whole test at the first header that does not exist, since there would be no text to
    // read below.
    ASSERT_TRUE(std::filesystem::is_regular_file(header)) << row->alias << ": " << row->header;
    // The row's own header comes first, then the catalogue headers it includes directly. Includes
    // of those headers are not followed, so a name two steps away counts as not brought.
    std::vector<std::filesystem::path> searched = {header};
    const std::string text = testsupport::readSourceText(header);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), include); it != std::sregex_iterator(); ++it) {
      searched.push_back(testsupport::sourceRoot() / (*it)[1].str());
    }
    bool declared = false;
    for (const auto& file : searched) {
      for (const Declaration& declaration : declarationsIn(file)) {
        // Name and id have to match in the same declaration; the right name with another id does
        // not count. Once true, the value stays true for the remaining files.
        declared = declared || (declaration.name == row->alias && declaration.id == row->id);
      }
    }
    EXPECT_TRUE(declared) << row->header << " does not bring " << row->alias << " (id " << row->id << ")";
  }
}

}  // namespace
