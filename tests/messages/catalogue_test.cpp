// The catalogue table against the types themselves: every row that names a
// type built here must match that type's compile-time id and flags and the
// header a default-made message carries; every id is used once; the flags
// word is one of the two values the game uses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/messages/Catalogue.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/InventoryWindowMessages.h"
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/catalogue/PortalMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/ExperienceFamilies.h"
#include "framework/messages/families/InventoryFamilies.h"
#include "framework/messages/families/MoveFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "framework/messages/families/PositionFamilies.h"
#include "framework/messages/families/ValueFamilies.h"
#include "framework/messages/families/VectorMessage.h"
#include "game/messages/HelpTextMessage.h"

namespace {

using framework::messages::CatalogueEntry;
using framework::messages::Message_base;

// Stands in for the items layer's cost value in the one template that holds
// a cost by value.
struct TestCost {};

struct Header {
  std::uint16_t id;
  std::uint32_t flags;
};

template <class T>
Header headerOfMadeMessage() {
  if constexpr (std::is_default_constructible<T>::value) {
    const T message{};
    const Message_base& base = message;
    return {base.getMessageId(), base.getFlags()};
  } else {
    const T message(TestCost{}, grelk::InventoryAnswer());
    const Message_base& base = message;
    return {base.getMessageId(), base.getFlags()};
  }
}

template <class T>
struct MessageTraits {
  static_assert(std::is_base_of<Message_base, T>::value, "every message derives the header");
  static_assert(std::has_virtual_destructor<T>::value, "destroyed through the header");
  static_assert(std::is_copy_constructible<T>::value, "messages are values");
  static constexpr std::uint16_t id = T::id;
  static constexpr std::uint32_t flags = T::flags;
  static Header made() { return headerOfMadeMessage<T>(); }
};

struct TypeRow {
  std::uint16_t rowId;
  std::uint16_t typeId;
  std::uint32_t typeFlags;
  const char* name;
};

// One line per type built here, under the id its table row gives.
const std::vector<TypeRow>& builtTypes() {
  static const std::vector<TypeRow> rows = {
    {1, MessageTraits<framework::messages::ObjectIdMessage_base<1>>::id, MessageTraits<framework::messages::ObjectIdMessage_base<1>>::flags, "framework::messages::ObjectIdMessage_base<1>"},
    {2, MessageTraits<framework::messages::FactorMessage_base<2>>::id, MessageTraits<framework::messages::FactorMessage_base<2>>::flags, "framework::messages::FactorMessage_base<2>"},
    {3, MessageTraits<framework::messages::HealthMessage_base<3>>::id, MessageTraits<framework::messages::HealthMessage_base<3>>::flags, "framework::messages::HealthMessage_base<3>"},
    {4, MessageTraits<framework::messages::FullHealthMessage_base<4>>::id, MessageTraits<framework::messages::FullHealthMessage_base<4>>::flags, "framework::messages::FullHealthMessage_base<4>"},
    {5, MessageTraits<framework::messages::FullHealthMessage_base<5>>::id, MessageTraits<framework::messages::FullHealthMessage_base<5>>::flags, "framework::messages::FullHealthMessage_base<5>"},
    {6, MessageTraits<framework::messages::FactorMessage_base<6>>::id, MessageTraits<framework::messages::FactorMessage_base<6>>::flags, "framework::messages::FactorMessage_base<6>"},
    {7, MessageTraits<framework::messages::Message<7, 1073741824>>::id, MessageTraits<framework::messages::Message<7, 1073741824>>::flags, "framework::messages::Message<7, 1073741824>"},
    {8, MessageTraits<framework::messages::Message<8, 1073741824>>::id, MessageTraits<framework::messages::Message<8, 1073741824>>::flags, "framework::messages::Message<8, 1073741824>"},
    {10, MessageTraits<framework::messages::ObjectStateMessage_base<10>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<10>>::flags, "framework::messages::ObjectStateMessage_base<10>"},
    {11, MessageTraits<framework::messages::EntityMessage<11>>::id, MessageTraits<framework::messages::EntityMessage<11>>::flags, "framework::messages::EntityMessage<11>"},
    {12, MessageTraits<framework::messages::ObjectActionMessage_base<12>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<12>>::flags, "framework::messages::ObjectActionMessage_base<12>"},
    {13, MessageTraits<framework::messages::DetectedMessage>::id, MessageTraits<framework::messages::DetectedMessage>::flags, "framework::messages::DetectedMessage"},
    {14, MessageTraits<framework::messages::ObjectStateMessage_base<14>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<14>>::flags, "framework::messages::ObjectStateMessage_base<14>"},
    {15, MessageTraits<framework::messages::ObjectStateMessage_base<15>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<15>>::flags, "framework::messages::ObjectStateMessage_base<15>"},
    {16, MessageTraits<framework::messages::ObjectIdMessage_base<16>>::id, MessageTraits<framework::messages::ObjectIdMessage_base<16>>::flags, "framework::messages::ObjectIdMessage_base<16>"},
    {17, MessageTraits<framework::messages::ObjectIdMessage_base<17>>::id, MessageTraits<framework::messages::ObjectIdMessage_base<17>>::flags, "framework::messages::ObjectIdMessage_base<17>"},
    {18, MessageTraits<framework::messages::ObjectActionVectorMessage_base<18>>::id, MessageTraits<framework::messages::ObjectActionVectorMessage_base<18>>::flags, "framework::messages::ObjectActionVectorMessage_base<18>"},
    {19, MessageTraits<framework::messages::EntityBoolMessage_base<19>>::id, MessageTraits<framework::messages::EntityBoolMessage_base<19>>::flags, "framework::messages::EntityBoolMessage_base<19>"},
    {20, MessageTraits<framework::messages::ObjectActionVectorRemoveMessage_base<20>>::id, MessageTraits<framework::messages::ObjectActionVectorRemoveMessage_base<20>>::flags, "framework::messages::ObjectActionVectorRemoveMessage_base<20>"},
    {22, MessageTraits<framework::messages::EntityBoolMessage_base<22>>::id, MessageTraits<framework::messages::EntityBoolMessage_base<22>>::flags, "framework::messages::EntityBoolMessage_base<22>"},
    {23, MessageTraits<framework::messages::ObjectActionMessage_base<23>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<23>>::flags, "framework::messages::ObjectActionMessage_base<23>"},
    {24, MessageTraits<framework::messages::EntityMessage<24>>::id, MessageTraits<framework::messages::EntityMessage<24>>::flags, "framework::messages::EntityMessage<24>"},
    {25, MessageTraits<framework::messages::EntityMessage<25>>::id, MessageTraits<framework::messages::EntityMessage<25>>::flags, "framework::messages::EntityMessage<25>"},
    {26, MessageTraits<framework::messages::FullHealthMessage_base<26>>::id, MessageTraits<framework::messages::FullHealthMessage_base<26>>::flags, "framework::messages::FullHealthMessage_base<26>"},
    {27, MessageTraits<framework::messages::FullHealthMessage_base<27>>::id, MessageTraits<framework::messages::FullHealthMessage_base<27>>::flags, "framework::messages::FullHealthMessage_base<27>"},
    {28, MessageTraits<framework::messages::HealthMessage_base<28>>::id, MessageTraits<framework::messages::HealthMessage_base<28>>::flags, "framework::messages::HealthMessage_base<28>"},
    {29, MessageTraits<framework::messages::HealthMessage_base<29>>::id, MessageTraits<framework::messages::HealthMessage_base<29>>::flags, "framework::messages::HealthMessage_base<29>"},
    {30, MessageTraits<framework::messages::FullHealthMessage_base<30>>::id, MessageTraits<framework::messages::FullHealthMessage_base<30>>::flags, "framework::messages::FullHealthMessage_base<30>"},
    {31, MessageTraits<framework::messages::FullHealthMessage_base<31>>::id, MessageTraits<framework::messages::FullHealthMessage_base<31>>::flags, "framework::messages::FullHealthMessage_base<31>"},
    {32, MessageTraits<framework::messages::ObjectActionEntityVectorMessage_base<32>>::id, MessageTraits<framework::messages::ObjectActionEntityVectorMessage_base<32>>::flags, "framework::messages::ObjectActionEntityVectorMessage_base<32>"},
    {33, MessageTraits<framework::messages::ObjectActionEntityVectorMessage_base<33>>::id, MessageTraits<framework::messages::ObjectActionEntityVectorMessage_base<33>>::flags, "framework::messages::ObjectActionEntityVectorMessage_base<33>"},
    {34, MessageTraits<framework::messages::ObjectActionStartEndHeightMessage_base<34>>::id, MessageTraits<framework::messages::ObjectActionStartEndHeightMessage_base<34>>::flags, "framework::messages::ObjectActionStartEndHeightMessage_base<34>"},
    {35, MessageTraits<framework::messages::FullHealthMessage_base<35>>::id, MessageTraits<framework::messages::FullHealthMessage_base<35>>::flags, "framework::messages::FullHealthMessage_base<35>"},
    {36, MessageTraits<framework::messages::EntityMessage<36>>::id, MessageTraits<framework::messages::EntityMessage<36>>::flags, "framework::messages::EntityMessage<36>"},
    {37, MessageTraits<framework::messages::EntityMessage<37>>::id, MessageTraits<framework::messages::EntityMessage<37>>::flags, "framework::messages::EntityMessage<37>"},
    {38, MessageTraits<framework::messages::HealthMessage_base<38>>::id, MessageTraits<framework::messages::HealthMessage_base<38>>::flags, "framework::messages::HealthMessage_base<38>"},
    {39, MessageTraits<framework::messages::EntityMessage<39>>::id, MessageTraits<framework::messages::EntityMessage<39>>::flags, "framework::messages::EntityMessage<39>"},
    {40, MessageTraits<framework::messages::ObjectActionEntityMessage_base<40>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<40>>::flags, "framework::messages::ObjectActionEntityMessage_base<40>"},
    {41, MessageTraits<framework::messages::ObjectStateMessage_base<41>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<41>>::flags, "framework::messages::ObjectStateMessage_base<41>"},
    {42, MessageTraits<framework::messages::ObjectStateMessage_base<42>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<42>>::flags, "framework::messages::ObjectStateMessage_base<42>"},
    {43, MessageTraits<framework::messages::ObjectStateMessage_base<43>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<43>>::flags, "framework::messages::ObjectStateMessage_base<43>"},
    {44, MessageTraits<framework::messages::MoveMessage_base<44>>::id, MessageTraits<framework::messages::MoveMessage_base<44>>::flags, "framework::messages::MoveMessage_base<44>"},
    {46, MessageTraits<framework::messages::ObjectActionMessage_base<46>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<46>>::flags, "framework::messages::ObjectActionMessage_base<46>"},
    {47, MessageTraits<framework::messages::ObjectStateMessage_base<47>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<47>>::flags, "framework::messages::ObjectStateMessage_base<47>"},
    {48, MessageTraits<framework::messages::ObjectActionMessage_base<48>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<48>>::flags, "framework::messages::ObjectActionMessage_base<48>"},
    {49, MessageTraits<framework::messages::ObjectActionMessage_base<49>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<49>>::flags, "framework::messages::ObjectActionMessage_base<49>"},
    {50, MessageTraits<framework::messages::ObjectStateMessage_base<50>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<50>>::flags, "framework::messages::ObjectStateMessage_base<50>"},
    {52, MessageTraits<framework::messages::ObjectActionMessage_base<52>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<52>>::flags, "framework::messages::ObjectActionMessage_base<52>"},
    {53, MessageTraits<framework::messages::ObjectActionMessage_base<53>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<53>>::flags, "framework::messages::ObjectActionMessage_base<53>"},
    {54, MessageTraits<framework::messages::ObjectActionMessage_base<54>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<54>>::flags, "framework::messages::ObjectActionMessage_base<54>"},
    {56, MessageTraits<framework::messages::VectorMessage_base<56>>::id, MessageTraits<framework::messages::VectorMessage_base<56>>::flags, "framework::messages::VectorMessage_base<56>"},
    {57, MessageTraits<framework::messages::DeactivateAllToolsMessage>::id, MessageTraits<framework::messages::DeactivateAllToolsMessage>::flags, "framework::messages::DeactivateAllToolsMessage"},
    {58, MessageTraits<framework::messages::ObjectActionMessage_base<58>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<58>>::flags, "framework::messages::ObjectActionMessage_base<58>"},
    {59, MessageTraits<framework::messages::ObjectActionMessage_base<59>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<59>>::flags, "framework::messages::ObjectActionMessage_base<59>"},
    {60, MessageTraits<framework::messages::ObjectActionEntityMessage_base<60>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<60>>::flags, "framework::messages::ObjectActionEntityMessage_base<60>"},
    {61, MessageTraits<framework::messages::ObjectActionEntityMessage_base<61>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<61>>::flags, "framework::messages::ObjectActionEntityMessage_base<61>"},
    {62, MessageTraits<framework::messages::EntityMessage<62>>::id, MessageTraits<framework::messages::EntityMessage<62>>::flags, "framework::messages::EntityMessage<62>"},
    {63, MessageTraits<framework::messages::ObjectActionVectorMessage_base<63>>::id, MessageTraits<framework::messages::ObjectActionVectorMessage_base<63>>::flags, "framework::messages::ObjectActionVectorMessage_base<63>"},
    {64, MessageTraits<framework::messages::ObjectActionEntityMessage_base<64>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<64>>::flags, "framework::messages::ObjectActionEntityMessage_base<64>"},
    {65, MessageTraits<grelk::BridgeStartSetMessage>::id, MessageTraits<grelk::BridgeStartSetMessage>::flags, "grelk::BridgeStartSetMessage"},
    {66, MessageTraits<grelk::BuildBridgeMessage>::id, MessageTraits<grelk::BuildBridgeMessage>::flags, "grelk::BuildBridgeMessage"},
    {67, MessageTraits<framework::messages::ObjectActionMessage_base<67>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<67>>::flags, "framework::messages::ObjectActionMessage_base<67>"},
    {68, MessageTraits<framework::messages::ObjectActionEntityMessage_base<68>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<68>>::flags, "framework::messages::ObjectActionEntityMessage_base<68>"},
    {69, MessageTraits<framework::messages::EntityMessage<69>>::id, MessageTraits<framework::messages::EntityMessage<69>>::flags, "framework::messages::EntityMessage<69>"},
    {70, MessageTraits<framework::messages::Message<70, 1>>::id, MessageTraits<framework::messages::Message<70, 1>>::flags, "framework::messages::Message<70, 1>"},
    {71, MessageTraits<framework::messages::Message<71, 1>>::id, MessageTraits<framework::messages::Message<71, 1>>::flags, "framework::messages::Message<71, 1>"},
    {72, MessageTraits<grelk::PlayerCreatedMessage>::id, MessageTraits<grelk::PlayerCreatedMessage>::flags, "grelk::PlayerCreatedMessage"},
    {73, MessageTraits<framework::messages::ObjectActionEntityMessage_base<73>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<73>>::flags, "framework::messages::ObjectActionEntityMessage_base<73>"},
    {74, MessageTraits<framework::messages::ObjectActionEntityMessage_base<74>>::id, MessageTraits<framework::messages::ObjectActionEntityMessage_base<74>>::flags, "framework::messages::ObjectActionEntityMessage_base<74>"},
    {75, MessageTraits<grelk::BuddyNumberMessage>::id, MessageTraits<grelk::BuddyNumberMessage>::flags, "grelk::BuddyNumberMessage"},
    {76, MessageTraits<framework::messages::VectorMessage_base<76>>::id, MessageTraits<framework::messages::VectorMessage_base<76>>::flags, "framework::messages::VectorMessage_base<76>"},
    {77, MessageTraits<framework::messages::ObjectStateMessage_base<77>>::id, MessageTraits<framework::messages::ObjectStateMessage_base<77>>::flags, "framework::messages::ObjectStateMessage_base<77>"},
    {78, MessageTraits<framework::messages::ObjectActionMessage_base<78>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<78>>::flags, "framework::messages::ObjectActionMessage_base<78>"},
    {79, MessageTraits<framework::messages::ObjectActionMessage_base<79>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<79>>::flags, "framework::messages::ObjectActionMessage_base<79>"},
    {80, MessageTraits<framework::messages::ObjectActionMessage_base<80>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<80>>::flags, "framework::messages::ObjectActionMessage_base<80>"},
    {81, MessageTraits<framework::messages::ObjectActionMessage_base<81>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<81>>::flags, "framework::messages::ObjectActionMessage_base<81>"},
    {82, MessageTraits<framework::messages::ObjectActionMessage_base<82>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<82>>::flags, "framework::messages::ObjectActionMessage_base<82>"},
    {83, MessageTraits<framework::messages::ObjectActionMessage_base<83>>::id, MessageTraits<framework::messages::ObjectActionMessage_base<83>>::flags, "framework::messages::ObjectActionMessage_base<83>"},
    {84, MessageTraits<framework::messages::EntityMessage<84>>::id, MessageTraits<framework::messages::EntityMessage<84>>::flags, "framework::messages::EntityMessage<84>"},
    {85, MessageTraits<grelk::IsOnSameIslandMessage>::id, MessageTraits<grelk::IsOnSameIslandMessage>::flags, "grelk::IsOnSameIslandMessage"},
    {86, MessageTraits<grelk::GetIslandAtPositionMessageTwo>::id, MessageTraits<grelk::GetIslandAtPositionMessageTwo>::flags, "grelk::GetIslandAtPositionMessageTwo"},
    {87, MessageTraits<grelk::FindPortalMessage>::id, MessageTraits<grelk::FindPortalMessage>::flags, "grelk::FindPortalMessage"},
    {88, MessageTraits<grelk::TeleportToPortalMessage>::id, MessageTraits<grelk::TeleportToPortalMessage>::flags, "grelk::TeleportToPortalMessage"},
    {89, MessageTraits<grelk::TeleportedMessage>::id, MessageTraits<grelk::TeleportedMessage>::flags, "grelk::TeleportedMessage"},
    {90, MessageTraits<framework::messages::ComponentsBehaviorMessage_base<90>>::id, MessageTraits<framework::messages::ComponentsBehaviorMessage_base<90>>::flags, "framework::messages::ComponentsBehaviorMessage_base<90>"},
    {91, MessageTraits<framework::messages::CollisionEntityMessage_base<91>>::id, MessageTraits<framework::messages::CollisionEntityMessage_base<91>>::flags, "framework::messages::CollisionEntityMessage_base<91>"},
    {92, MessageTraits<framework::messages::CollisionEntityMessage_base<92>>::id, MessageTraits<framework::messages::CollisionEntityMessage_base<92>>::flags, "framework::messages::CollisionEntityMessage_base<92>"},
    {93, MessageTraits<framework::messages::VectorMessage_base<93>>::id, MessageTraits<framework::messages::VectorMessage_base<93>>::flags, "framework::messages::VectorMessage_base<93>"},
    {94, MessageTraits<framework::messages::VectorMessage_base<94>>::id, MessageTraits<framework::messages::VectorMessage_base<94>>::flags, "framework::messages::VectorMessage_base<94>"},
    {95, MessageTraits<framework::messages::VectorMessage_base<95>>::id, MessageTraits<framework::messages::VectorMessage_base<95>>::flags, "framework::messages::VectorMessage_base<95>"},
    {96, MessageTraits<framework::messages::VectorMessage_base<96>>::id, MessageTraits<framework::messages::VectorMessage_base<96>>::flags, "framework::messages::VectorMessage_base<96>"},
    {97, MessageTraits<framework::messages::VectorMessage_base<97>>::id, MessageTraits<framework::messages::VectorMessage_base<97>>::flags, "framework::messages::VectorMessage_base<97>"},
    {98, MessageTraits<framework::messages::VectorMessage_base<98>>::id, MessageTraits<framework::messages::VectorMessage_base<98>>::flags, "framework::messages::VectorMessage_base<98>"},
    {99, MessageTraits<framework::messages::VectorMessage_base<99>>::id, MessageTraits<framework::messages::VectorMessage_base<99>>::flags, "framework::messages::VectorMessage_base<99>"},
    {100, MessageTraits<framework::messages::CollisionEntityMessage_base<100>>::id, MessageTraits<framework::messages::CollisionEntityMessage_base<100>>::flags, "framework::messages::CollisionEntityMessage_base<100>"},
    {101, MessageTraits<framework::messages::SetQuaternionMessage>::id, MessageTraits<framework::messages::SetQuaternionMessage>::flags, "framework::messages::SetQuaternionMessage"},
    {102, MessageTraits<framework::messages::AddRotateMessage>::id, MessageTraits<framework::messages::AddRotateMessage>::flags, "framework::messages::AddRotateMessage"},
    {103, MessageTraits<framework::messages::AddRotatePlayerMessage>::id, MessageTraits<framework::messages::AddRotatePlayerMessage>::flags, "framework::messages::AddRotatePlayerMessage"},
    {104, MessageTraits<framework::messages::RotateToMessage>::id, MessageTraits<framework::messages::RotateToMessage>::flags, "framework::messages::RotateToMessage"},
    {105, MessageTraits<framework::messages::CameraDataMessage>::id, MessageTraits<framework::messages::CameraDataMessage>::flags, "framework::messages::CameraDataMessage"},
    {106, MessageTraits<framework::messages::PlayerMoveMessage_base<106>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<106>>::flags, "framework::messages::PlayerMoveMessage_base<106>"},
    {107, MessageTraits<framework::messages::PlayerMoveMessage_base<107>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<107>>::flags, "framework::messages::PlayerMoveMessage_base<107>"},
    {108, MessageTraits<framework::messages::PlayerMoveMessage_base<108>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<108>>::flags, "framework::messages::PlayerMoveMessage_base<108>"},
    {109, MessageTraits<framework::messages::PlayerMoveMessage_base<109>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<109>>::flags, "framework::messages::PlayerMoveMessage_base<109>"},
    {110, MessageTraits<framework::messages::PlayerMoveMessage_base<110>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<110>>::flags, "framework::messages::PlayerMoveMessage_base<110>"},
    {111, MessageTraits<framework::messages::PlayerMoveMessage_base<111>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<111>>::flags, "framework::messages::PlayerMoveMessage_base<111>"},
    {112, MessageTraits<framework::messages::PlayerMoveMessage_base<112>>::id, MessageTraits<framework::messages::PlayerMoveMessage_base<112>>::flags, "framework::messages::PlayerMoveMessage_base<112>"},
    {113, MessageTraits<framework::messages::MoveMessage_base<113>>::id, MessageTraits<framework::messages::MoveMessage_base<113>>::flags, "framework::messages::MoveMessage_base<113>"},
    {114, MessageTraits<framework::messages::VectorMessage_base<114>>::id, MessageTraits<framework::messages::VectorMessage_base<114>>::flags, "framework::messages::VectorMessage_base<114>"},
    {115, MessageTraits<framework::messages::VectorMessage_base<115>>::id, MessageTraits<framework::messages::VectorMessage_base<115>>::flags, "framework::messages::VectorMessage_base<115>"},
    {116, MessageTraits<framework::messages::DoRaycastMessage>::id, MessageTraits<framework::messages::DoRaycastMessage>::flags, "framework::messages::DoRaycastMessage"},
    {117, MessageTraits<framework::messages::RaycastDataMessage>::id, MessageTraits<framework::messages::RaycastDataMessage>::flags, "framework::messages::RaycastDataMessage"},
    {118, MessageTraits<framework::messages::RaycastResultMessage>::id, MessageTraits<framework::messages::RaycastResultMessage>::flags, "framework::messages::RaycastResultMessage"},
    {119, MessageTraits<framework::messages::Message<119, 1>>::id, MessageTraits<framework::messages::Message<119, 1>>::flags, "framework::messages::Message<119, 1>"},
    {120, MessageTraits<framework::messages::Message<120, 1>>::id, MessageTraits<framework::messages::Message<120, 1>>::flags, "framework::messages::Message<120, 1>"},
    {121, MessageTraits<framework::messages::ComponentMessage<121, framework::component::PhysicsComponent>>::id, MessageTraits<framework::messages::ComponentMessage<121, framework::component::PhysicsComponent>>::flags, "framework::messages::ComponentMessage<121, framework::component::PhysicsComponent>"},
    {122, MessageTraits<framework::messages::ComponentMessage<122, framework::component::PhysicsComponent>>::id, MessageTraits<framework::messages::ComponentMessage<122, framework::component::PhysicsComponent>>::flags, "framework::messages::ComponentMessage<122, framework::component::PhysicsComponent>"},
    {123, MessageTraits<framework::messages::Message<123, 1>>::id, MessageTraits<framework::messages::Message<123, 1>>::flags, "framework::messages::Message<123, 1>"},
    {124, MessageTraits<framework::messages::ComponentMessage<124, framework::component::PhysicsComponent>>::id, MessageTraits<framework::messages::ComponentMessage<124, framework::component::PhysicsComponent>>::flags, "framework::messages::ComponentMessage<124, framework::component::PhysicsComponent>"},
    {125, MessageTraits<framework::messages::ComponentMessage<125, framework::component::PhysicsComponent>>::id, MessageTraits<framework::messages::ComponentMessage<125, framework::component::PhysicsComponent>>::flags, "framework::messages::ComponentMessage<125, framework::component::PhysicsComponent>"},
    {126, MessageTraits<framework::messages::Message<126, 1>>::id, MessageTraits<framework::messages::Message<126, 1>>::flags, "framework::messages::Message<126, 1>"},
    {127, MessageTraits<framework::messages::Message<127, 1>>::id, MessageTraits<framework::messages::Message<127, 1>>::flags, "framework::messages::Message<127, 1>"},
    {128, MessageTraits<framework::messages::ConstraintMessage<128>>::id, MessageTraits<framework::messages::ConstraintMessage<128>>::flags, "framework::messages::ConstraintMessage<128>"},
    {129, MessageTraits<framework::messages::ConstraintMessage<129>>::id, MessageTraits<framework::messages::ConstraintMessage<129>>::flags, "framework::messages::ConstraintMessage<129>"},
    {130, MessageTraits<framework::messages::FlyUsingFuelMessage>::id, MessageTraits<framework::messages::FlyUsingFuelMessage>::flags, "framework::messages::FlyUsingFuelMessage"},
    {131, MessageTraits<framework::messages::Message<131, 1>>::id, MessageTraits<framework::messages::Message<131, 1>>::flags, "framework::messages::Message<131, 1>"},
    {132, MessageTraits<framework::messages::StandingMessage>::id, MessageTraits<framework::messages::StandingMessage>::flags, "framework::messages::StandingMessage"},
    {133, MessageTraits<framework::messages::VectorMessage_base<133>>::id, MessageTraits<framework::messages::VectorMessage_base<133>>::flags, "framework::messages::VectorMessage_base<133>"},
    {134, MessageTraits<framework::messages::MassMessage>::id, MessageTraits<framework::messages::MassMessage>::flags, "framework::messages::MassMessage"},
    {135, MessageTraits<framework::messages::MassMessagePhysics>::id, MessageTraits<framework::messages::MassMessagePhysics>::flags, "framework::messages::MassMessagePhysics"},
    {136, MessageTraits<framework::messages::VectorMessage_base<136>>::id, MessageTraits<framework::messages::VectorMessage_base<136>>::flags, "framework::messages::VectorMessage_base<136>"},
    {137, MessageTraits<framework::messages::VectorMessage_base<137>>::id, MessageTraits<framework::messages::VectorMessage_base<137>>::flags, "framework::messages::VectorMessage_base<137>"},
    {138, MessageTraits<framework::messages::VectorMessage_base<138>>::id, MessageTraits<framework::messages::VectorMessage_base<138>>::flags, "framework::messages::VectorMessage_base<138>"},
    {140, MessageTraits<framework::messages::VectorMessage_base<140>>::id, MessageTraits<framework::messages::VectorMessage_base<140>>::flags, "framework::messages::VectorMessage_base<140>"},
    {141, MessageTraits<framework::messages::VectorMessage_base<141>>::id, MessageTraits<framework::messages::VectorMessage_base<141>>::flags, "framework::messages::VectorMessage_base<141>"},
    {143, MessageTraits<framework::messages::ApplyMaterialMessage>::id, MessageTraits<framework::messages::ApplyMaterialMessage>::flags, "framework::messages::ApplyMaterialMessage"},
    {144, MessageTraits<framework::messages::Message<144, 1>>::id, MessageTraits<framework::messages::Message<144, 1>>::flags, "framework::messages::Message<144, 1>"},
    {145, MessageTraits<framework::messages::GraphicsAddRemoveMessage>::id, MessageTraits<framework::messages::GraphicsAddRemoveMessage>::flags, "framework::messages::GraphicsAddRemoveMessage"},
    {146, MessageTraits<framework::messages::ComponentMessage<146, framework::component::NodeComponent>>::id, MessageTraits<framework::messages::ComponentMessage<146, framework::component::NodeComponent>>::flags, "framework::messages::ComponentMessage<146, framework::component::NodeComponent>"},
    {147, MessageTraits<framework::messages::Message<147, 1>>::id, MessageTraits<framework::messages::Message<147, 1>>::flags, "framework::messages::Message<147, 1>"},
    {148, MessageTraits<framework::messages::Message<148, 1>>::id, MessageTraits<framework::messages::Message<148, 1>>::flags, "framework::messages::Message<148, 1>"},
    {149, MessageTraits<framework::messages::ShadowMessage_base<149>>::id, MessageTraits<framework::messages::ShadowMessage_base<149>>::flags, "framework::messages::ShadowMessage_base<149>"},
    {150, MessageTraits<framework::messages::ShadowMessage_base<150>>::id, MessageTraits<framework::messages::ShadowMessage_base<150>>::flags, "framework::messages::ShadowMessage_base<150>"},
    {151, MessageTraits<framework::messages::GraphicsEffectMessage_base<151>>::id, MessageTraits<framework::messages::GraphicsEffectMessage_base<151>>::flags, "framework::messages::GraphicsEffectMessage_base<151>"},
    {152, MessageTraits<framework::messages::GraphicsEffectMessage_base<152>>::id, MessageTraits<framework::messages::GraphicsEffectMessage_base<152>>::flags, "framework::messages::GraphicsEffectMessage_base<152>"},
    {153, MessageTraits<framework::messages::DayfactorMessage>::id, MessageTraits<framework::messages::DayfactorMessage>::flags, "framework::messages::DayfactorMessage"},
    {154, MessageTraits<framework::messages::SetVideomodeMessage>::id, MessageTraits<framework::messages::SetVideomodeMessage>::flags, "framework::messages::SetVideomodeMessage"},
    {155, MessageTraits<framework::messages::ScreenResizeMessage>::id, MessageTraits<framework::messages::ScreenResizeMessage>::flags, "framework::messages::ScreenResizeMessage"},
    {156, MessageTraits<framework::messages::Message<156, 1>>::id, MessageTraits<framework::messages::Message<156, 1>>::flags, "framework::messages::Message<156, 1>"},
    {157, MessageTraits<framework::messages::FogMessage>::id, MessageTraits<framework::messages::FogMessage>::flags, "framework::messages::FogMessage"},
    {160, MessageTraits<framework::messages::KeyMessage>::id, MessageTraits<framework::messages::KeyMessage>::flags, "framework::messages::KeyMessage"},
    {161, MessageTraits<framework::messages::MouseMessage>::id, MessageTraits<framework::messages::MouseMessage>::flags, "framework::messages::MouseMessage"},
    {163, MessageTraits<framework::messages::KeysMessage_base<163>>::id, MessageTraits<framework::messages::KeysMessage_base<163>>::flags, "framework::messages::KeysMessage_base<163>"},
    {164, MessageTraits<framework::messages::KeysMessage_base<164>>::id, MessageTraits<framework::messages::KeysMessage_base<164>>::flags, "framework::messages::KeysMessage_base<164>"},
    {165, MessageTraits<framework::messages::KeysMessage_base<165>>::id, MessageTraits<framework::messages::KeysMessage_base<165>>::flags, "framework::messages::KeysMessage_base<165>"},
    {166, MessageTraits<framework::messages::KeysMessage_base<166>>::id, MessageTraits<framework::messages::KeysMessage_base<166>>::flags, "framework::messages::KeysMessage_base<166>"},
    {167, MessageTraits<framework::messages::KeysMessage_base<167>>::id, MessageTraits<framework::messages::KeysMessage_base<167>>::flags, "framework::messages::KeysMessage_base<167>"},
    {168, MessageTraits<framework::messages::KeysMessage_base<168>>::id, MessageTraits<framework::messages::KeysMessage_base<168>>::flags, "framework::messages::KeysMessage_base<168>"},
    {169, MessageTraits<framework::messages::KeysMessage_base<169>>::id, MessageTraits<framework::messages::KeysMessage_base<169>>::flags, "framework::messages::KeysMessage_base<169>"},
    {170, MessageTraits<framework::messages::SoundMessage>::id, MessageTraits<framework::messages::SoundMessage>::flags, "framework::messages::SoundMessage"},
    {179, MessageTraits<framework::messages::VectorMessage_base<179>>::id, MessageTraits<framework::messages::VectorMessage_base<179>>::flags, "framework::messages::VectorMessage_base<179>"},
    {180, MessageTraits<framework::messages::VectorMessage_base<180>>::id, MessageTraits<framework::messages::VectorMessage_base<180>>::flags, "framework::messages::VectorMessage_base<180>"},
    {181, MessageTraits<framework::messages::VectorMessage_base<181>>::id, MessageTraits<framework::messages::VectorMessage_base<181>>::flags, "framework::messages::VectorMessage_base<181>"},
    {183, MessageTraits<framework::messages::Message<183, 1>>::id, MessageTraits<framework::messages::Message<183, 1>>::flags, "framework::messages::Message<183, 1>"},
    {184, MessageTraits<framework::messages::Message<184, 1>>::id, MessageTraits<framework::messages::Message<184, 1>>::flags, "framework::messages::Message<184, 1>"},
    {187, MessageTraits<grelk::InventoryMessage_base<187>>::id, MessageTraits<grelk::InventoryMessage_base<187>>::flags, "grelk::InventoryMessage_base<187>"},
    {188, MessageTraits<grelk::InventoryItemMessage_base<188>>::id, MessageTraits<grelk::InventoryItemMessage_base<188>>::flags, "grelk::InventoryItemMessage_base<188>"},
    {189, MessageTraits<grelk::InventoryCountMessage_base<189>>::id, MessageTraits<grelk::InventoryCountMessage_base<189>>::flags, "grelk::InventoryCountMessage_base<189>"},
    {191, MessageTraits<grelk::InventoryItemCountMessage_base<191>>::id, MessageTraits<grelk::InventoryItemCountMessage_base<191>>::flags, "grelk::InventoryItemCountMessage_base<191>"},
    {192, MessageTraits<framework::messages::SetExperienceMessage<192>>::id, MessageTraits<framework::messages::SetExperienceMessage<192>>::flags, "framework::messages::SetExperienceMessage<192>"},
    {193, MessageTraits<framework::messages::SetExperienceMessage<193>>::id, MessageTraits<framework::messages::SetExperienceMessage<193>>::flags, "framework::messages::SetExperienceMessage<193>"},
    {194, MessageTraits<grelk::InventoryMessage_base<194>>::id, MessageTraits<grelk::InventoryMessage_base<194>>::flags, "grelk::InventoryMessage_base<194>"},
    {195, MessageTraits<framework::messages::Message<195, 1>>::id, MessageTraits<framework::messages::Message<195, 1>>::flags, "framework::messages::Message<195, 1>"},
    {196, MessageTraits<grelk::ExploreInventoryMessage>::id, MessageTraits<grelk::ExploreInventoryMessage>::flags, "grelk::ExploreInventoryMessage"},
    {197, MessageTraits<grelk::UpdateInventoryWindowCountMessage>::id, MessageTraits<grelk::UpdateInventoryWindowCountMessage>::flags, "grelk::UpdateInventoryWindowCountMessage"},
    {198, MessageTraits<grelk::InventoryEntityMessage_base<198>>::id, MessageTraits<grelk::InventoryEntityMessage_base<198>>::flags, "grelk::InventoryEntityMessage_base<198>"},
    {199, MessageTraits<grelk::BasicRemoveCostFromInventory<TestCost>>::id, MessageTraits<grelk::BasicRemoveCostFromInventory<TestCost>>::flags, "grelk::RemoveCostFromInventory"},
    {200, MessageTraits<grelk::HasItemsInInventoryMessage>::id, MessageTraits<grelk::HasItemsInInventoryMessage>::flags, "grelk::HasItemsInInventoryMessage"},
    {201, MessageTraits<grelk::CanBuildAnythingMessage>::id, MessageTraits<grelk::CanBuildAnythingMessage>::flags, "grelk::CanBuildAnythingMessage"},
    {202, MessageTraits<grelk::InventoryDoubleEntityMessage_base<202>>::id, MessageTraits<grelk::InventoryDoubleEntityMessage_base<202>>::flags, "grelk::InventoryDoubleEntityMessage_base<202>"},
    {203, MessageTraits<grelk::BoolInventoryMessage_base<203>>::id, MessageTraits<grelk::BoolInventoryMessage_base<203>>::flags, "grelk::BoolInventoryMessage_base<203>"},
    {205, MessageTraits<framework::messages::GridChunkPositionMessage_base<205>>::id, MessageTraits<framework::messages::GridChunkPositionMessage_base<205>>::flags, "framework::messages::GridChunkPositionMessage_base<205>"},
    {207, MessageTraits<framework::messages::GridChunkEntityMessage<207>>::id, MessageTraits<framework::messages::GridChunkEntityMessage<207>>::flags, "framework::messages::GridChunkEntityMessage<207>"},
    {208, MessageTraits<framework::messages::ChunkReadyMessage<208>>::id, MessageTraits<framework::messages::ChunkReadyMessage<208>>::flags, "framework::messages::ChunkReadyMessage<208>"},
    {209, MessageTraits<framework::messages::ChunkReadyMessage<209>>::id, MessageTraits<framework::messages::ChunkReadyMessage<209>>::flags, "framework::messages::ChunkReadyMessage<209>"},
    {210, MessageTraits<framework::messages::ChunkReadyMessage<210>>::id, MessageTraits<framework::messages::ChunkReadyMessage<210>>::flags, "framework::messages::ChunkReadyMessage<210>"},
    {211, MessageTraits<framework::messages::ChunkExistsMessage>::id, MessageTraits<framework::messages::ChunkExistsMessage>::flags, "framework::messages::ChunkExistsMessage"},
    {212, MessageTraits<framework::messages::SpawnEntityMessage_base<212>>::id, MessageTraits<framework::messages::SpawnEntityMessage_base<212>>::flags, "framework::messages::SpawnEntityMessage_base<212>"},
    {213, MessageTraits<framework::messages::Message<213, 1073741824>>::id, MessageTraits<framework::messages::Message<213, 1073741824>>::flags, "framework::messages::Message<213, 1073741824>"},
    {214, MessageTraits<framework::messages::HelpTextMessage_base<214>>::id, MessageTraits<framework::messages::HelpTextMessage_base<214>>::flags, "framework::messages::HelpTextMessage_base<214>"},
    {215, MessageTraits<framework::messages::HelpTextMessage_base<215>>::id, MessageTraits<framework::messages::HelpTextMessage_base<215>>::flags, "framework::messages::HelpTextMessage_base<215>"},
    {216, MessageTraits<framework::messages::Message<216, 1073741824>>::id, MessageTraits<framework::messages::Message<216, 1073741824>>::flags, "framework::messages::Message<216, 1073741824>"},
    {217, MessageTraits<framework::messages::Message<217, 1073741824>>::id, MessageTraits<framework::messages::Message<217, 1073741824>>::flags, "framework::messages::Message<217, 1073741824>"},
    {218, MessageTraits<grelk::NewGameMessage>::id, MessageTraits<grelk::NewGameMessage>::flags, "grelk::NewGameMessage"},
    {219, MessageTraits<grelk::LoadGameMessage>::id, MessageTraits<grelk::LoadGameMessage>::flags, "grelk::LoadGameMessage"},
    {220, MessageTraits<framework::messages::Message<220, 1073741824>>::id, MessageTraits<framework::messages::Message<220, 1073741824>>::flags, "framework::messages::Message<220, 1073741824>"},
    {221, MessageTraits<grelk::gui::GuiMessage>::id, MessageTraits<grelk::gui::GuiMessage>::flags, "grelk::gui::GuiMessage"},
    {222, MessageTraits<grelk::gui::GuiMouseCursorMessage>::id, MessageTraits<grelk::gui::GuiMouseCursorMessage>::flags, "grelk::gui::GuiMouseCursorMessage"},
    {223, MessageTraits<framework::input::SetMouseCursorPositionMessage>::id, MessageTraits<framework::input::SetMouseCursorPositionMessage>::flags, "framework::input::SetMouseCursorPositionMessage"},
    {224, MessageTraits<framework::input::SetRelativeMouseCursorPositionMessage>::id, MessageTraits<framework::input::SetRelativeMouseCursorPositionMessage>::flags, "framework::input::SetRelativeMouseCursorPositionMessage"},
    {225, MessageTraits<grelk::gui::ContinueButtonSetStateMessage>::id, MessageTraits<grelk::gui::ContinueButtonSetStateMessage>::flags, "grelk::gui::ContinueButtonSetStateMessage"},
    {226, MessageTraits<framework::messages::Message<226, 1073741824>>::id, MessageTraits<framework::messages::Message<226, 1073741824>>::flags, "framework::messages::Message<226, 1073741824>"},
    {227, MessageTraits<framework::input::InjectLeftMouseClickDownMessage>::id, MessageTraits<framework::input::InjectLeftMouseClickDownMessage>::flags, "framework::input::InjectLeftMouseClickDownMessage"},
    {228, MessageTraits<framework::input::InjectLeftMouseClickUpMessage>::id, MessageTraits<framework::input::InjectLeftMouseClickUpMessage>::flags, "framework::input::InjectLeftMouseClickUpMessage"},
    {229, MessageTraits<framework::messages::GetExperienceMessage_base<229, framework::messages::TellExperienceMessage_base<232>, framework::messages::SetExperienceMessage<235>>>::id, MessageTraits<framework::messages::GetExperienceMessage_base<229, framework::messages::TellExperienceMessage_base<232>, framework::messages::SetExperienceMessage<235>>>::flags, "framework::messages::GetExperienceMessage_base<229, framework::messages::TellExperienceMessage_base<232>, framework::messages::SetExperienceMessage<235>>"},
    {230, MessageTraits<framework::messages::GetExperienceMessage_base<230, framework::messages::TellExperienceMessage_base<233>, framework::messages::SetExperienceMessage<236>>>::id, MessageTraits<framework::messages::GetExperienceMessage_base<230, framework::messages::TellExperienceMessage_base<233>, framework::messages::SetExperienceMessage<236>>>::flags, "framework::messages::GetExperienceMessage_base<230, framework::messages::TellExperienceMessage_base<233>, framework::messages::SetExperienceMessage<236>>"},
    {231, MessageTraits<framework::messages::GetExperienceMessage_base<231, framework::messages::TellExperienceMessage_base<234>, framework::messages::SetExperienceMessage<237>>>::id, MessageTraits<framework::messages::GetExperienceMessage_base<231, framework::messages::TellExperienceMessage_base<234>, framework::messages::SetExperienceMessage<237>>>::flags, "framework::messages::GetExperienceMessage_base<231, framework::messages::TellExperienceMessage_base<234>, framework::messages::SetExperienceMessage<237>>"},
    {232, MessageTraits<framework::messages::TellExperienceMessage_base<232>>::id, MessageTraits<framework::messages::TellExperienceMessage_base<232>>::flags, "framework::messages::TellExperienceMessage_base<232>"},
    {233, MessageTraits<framework::messages::TellExperienceMessage_base<233>>::id, MessageTraits<framework::messages::TellExperienceMessage_base<233>>::flags, "framework::messages::TellExperienceMessage_base<233>"},
    {234, MessageTraits<framework::messages::TellExperienceMessage_base<234>>::id, MessageTraits<framework::messages::TellExperienceMessage_base<234>>::flags, "framework::messages::TellExperienceMessage_base<234>"},
    {235, MessageTraits<framework::messages::SetExperienceMessage<235>>::id, MessageTraits<framework::messages::SetExperienceMessage<235>>::flags, "framework::messages::SetExperienceMessage<235>"},
    {236, MessageTraits<framework::messages::SetExperienceMessage<236>>::id, MessageTraits<framework::messages::SetExperienceMessage<236>>::flags, "framework::messages::SetExperienceMessage<236>"},
    {237, MessageTraits<framework::messages::SetExperienceMessage<237>>::id, MessageTraits<framework::messages::SetExperienceMessage<237>>::flags, "framework::messages::SetExperienceMessage<237>"},
    {238, MessageTraits<framework::messages::AskExperienceMessage_base<238>>::id, MessageTraits<framework::messages::AskExperienceMessage_base<238>>::flags, "framework::messages::AskExperienceMessage_base<238>"},
    {239, MessageTraits<framework::messages::BoolExperienceMessage<239>>::id, MessageTraits<framework::messages::BoolExperienceMessage<239>>::flags, "framework::messages::BoolExperienceMessage<239>"},
    {240, MessageTraits<framework::input::GameControllerDPadMessage>::id, MessageTraits<framework::input::GameControllerDPadMessage>::flags, "framework::input::GameControllerDPadMessage"},
    {241, MessageTraits<framework::input::GameContollerThumbStickMessage>::id, MessageTraits<framework::input::GameContollerThumbStickMessage>::flags, "framework::input::GameContollerThumbStickMessage"},
    {242, MessageTraits<framework::input::GameContollerTriggerMessage>::id, MessageTraits<framework::input::GameContollerTriggerMessage>::flags, "framework::input::GameContollerTriggerMessage"},
    {243, MessageTraits<framework::input::GameControllerButtonMessage_base<243>>::id, MessageTraits<framework::input::GameControllerButtonMessage_base<243>>::flags, "framework::input::GameControllerButtonMessage_base<243>"},
    {244, MessageTraits<framework::input::GameControllerButtonMessage_base<244>>::id, MessageTraits<framework::input::GameControllerButtonMessage_base<244>>::flags, "framework::input::GameControllerButtonMessage_base<244>"},
    {245, MessageTraits<framework::input::GameControllerButtonMessage_base<245>>::id, MessageTraits<framework::input::GameControllerButtonMessage_base<245>>::flags, "framework::input::GameControllerButtonMessage_base<245>"},
  };
  return rows;
}

template <class T>
void expectMadeHeader(std::uint16_t id, std::uint32_t flags) {
  const Header made = MessageTraits<T>::made();
  EXPECT_EQ(made.id, id);
  EXPECT_EQ(made.flags, flags);
}

TEST(MessageCatalogue, RowsAreSortedAndEachIdIsUsedOnce) {
  std::set<std::uint16_t> seen;
  std::uint16_t previous = 0;
  for (const CatalogueEntry* row = framework::messages::catalogueBegin(); row != framework::messages::catalogueEnd();
       ++row) {
    EXPECT_GT(row->id, previous) << row->type;
    EXPECT_LE(row->id, 245) << row->type;
    EXPECT_TRUE(seen.insert(row->id).second) << row->id;
    EXPECT_TRUE(row->flags == 1u || row->flags == 0x40000000u) << row->type;
    previous = row->id;
  }
}

TEST(MessageCatalogue, UnusedIdsAreExactlyTheKnownGaps) {
  const std::set<std::uint16_t> gaps = {0, 9, 21, 45, 51, 55, 139, 142, 158, 159, 162, 182, 186, 190, 204, 206};
  for (std::uint16_t id = 0; id <= 245; ++id) {
    EXPECT_EQ(framework::messages::findCatalogueEntry(id) == nullptr, gaps.count(id) == 1) << "id " << id;
  }
  EXPECT_EQ(framework::messages::catalogueSize(), 246u - gaps.size());
}

TEST(MessageCatalogue, EveryBuiltTypeMatchesItsRow) {
  std::set<std::uint16_t> covered;
  for (const TypeRow& type : builtTypes()) {
    const CatalogueEntry* row = framework::messages::findCatalogueEntry(type.rowId);
    ASSERT_NE(row, nullptr) << type.name;
    EXPECT_EQ(type.typeId, row->id) << type.name;
    EXPECT_EQ(type.typeFlags, row->flags) << type.name;
    EXPECT_STREQ(type.name, row->type);
    EXPECT_STRNE(row->header, "") << type.name;
    EXPECT_TRUE(covered.insert(type.typeId).second) << "two types share id " << type.typeId;
  }
  // Rows without a type here are exactly those whose header is empty.
  for (const CatalogueEntry* row = framework::messages::catalogueBegin(); row != framework::messages::catalogueEnd();
       ++row) {
    EXPECT_EQ(covered.count(row->id) == 1, std::string(row->header) != "") << row->type;
  }
}

// The id and flags a made message carries at run time, not only the
// compile-time constants, for a sample of every kind of base.
TEST(MessageCatalogue, MadeMessagesCarryTheirRowHeader) {
  namespace fm = framework::messages;
  expectMadeHeader<fm::Message<7, 0x40000000>>(7, 0x40000000u);
  expectMadeHeader<fm::EntityMessage<36>>(36, 1u);
  expectMadeHeader<fm::VectorMessage_base<136>>(136, 1u);
  expectMadeHeader<grelk::BridgeStartSetMessage>(65, 0x40000000u);
  expectMadeHeader<grelk::NewGameMessage>(218, 0x40000000u);
  expectMadeHeader<grelk::gui::GuiMessage>(221, 0x40000000u);
  expectMadeHeader<grelk::BasicRemoveCostFromInventory<TestCost>>(199, 1u);
  expectMadeHeader<fm::HelpTextMessage_base<215>>(215, 1u);
  expectMadeHeader<framework::input::GameControllerButtonMessage_base<245>>(245, 1u);
  expectMadeHeader<fm::GetExperienceMessage_base<231, fm::TellExperienceMessage_base<234>,
                                                  fm::SetExperienceMessage<237>>>(231, 1u);
}

}  // namespace
