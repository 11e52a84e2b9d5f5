// Payload layouts of the message families and of the catalogue's own
// classes: fields come back through the accessors in the order they went in,
// the constructors that take their arguments in reverse field order do so,
// copies own what they refer to, and entity references are strong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/MessageDispatcher.h"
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
#include "framework/messages/catalogue/IslandMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/catalogue/RobotMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/messages/families/MoveFamilies.h"
#include "game/messages/HelpTextMessage.h"

namespace {

namespace fm = framework::messages;
using framework::Entity;
using framework::Vector4d;

// Messages never look inside an entity, so a stand-in address with a
// recording deleter shows what they do with the reference.
std::shared_ptr<Entity> standInEntity(int tag, std::vector<int>* released = nullptr) {
  static char addresses[16];
  // The deleter frees nothing. It appends the tag when the last strong reference goes, so the
  // vector shows how often and in what order entities were released. A vector passed in must
  // outlive every reference to the entity.
  return std::shared_ptr<Entity>(reinterpret_cast<Entity*>(&addresses[tag]), [tag, released](Entity*) {
    if (released) released->push_back(tag);
  });
}

template <class M>
class EntityCarryingFamily : public ::testing::Test {};

using EntityFamilies =
    ::testing::Types<fm::ItemAvailableMessage, fm::FindBombGatherMessage,
                     fm::CollisionMessage, fm::IslandPlacedMessage,
                     fm::AskUpgradeMessage, fm::GridEntityMessage,
                     grelk::StoreItemMessage,
                     fm::GetHealthExperienceMessage>;
// Each typed test below runs once per listed type. A type added to the list needs a constructor
// from one shared pointer to an entity, a copy constructor and getEntity().
TYPED_TEST_SUITE(EntityCarryingFamily, EntityFamilies);

// The strong count is traced step by step: 1 for the local pointer, 2 with the message, 3 with the
// copy, 2 when the copy is gone, 1 after the local reset, and 0 when the message leaves its block.
TYPED_TEST(EntityCarryingFamily, HoldsAStrongReferenceThatEveryCopyShares) {
  std::vector<int> released;
  auto entity = standInEntity(1, &released);
  {
    const TypeParam message(entity);
    EXPECT_EQ(message.getEntity(), entity);
    // A message that held the entity weakly would leave this count at 1.
    EXPECT_EQ(entity.use_count(), 2);
    {
      const TypeParam copy(message);
      EXPECT_EQ(entity.use_count(), 3);
      EXPECT_EQ(copy.getEntity(), entity);
    }
    EXPECT_EQ(entity.use_count(), 2);
    entity.reset();
    EXPECT_TRUE(released.empty()) << "the message keeps the entity alive";
  }
  // A single entry shows that the deleter ran exactly once, after the last message was destroyed.
  EXPECT_EQ(released, std::vector<int>{1});
}

TYPED_TEST(EntityCarryingFamily, AnEmptyReferenceCanBeCopiedSentAndDestroyed) {
  // The braces matter: with empty parentheses instead, this line would declare a function and no
  // message would exist.
  const TypeParam message(std::shared_ptr<Entity>{});
  const TypeParam copy(message);
  EXPECT_EQ(copy.getEntity(), nullptr);
  framework::MessageDispatcher dispatcher;
  int calls = 0;
  dispatcher.connect<TypeParam>([&calls](const TypeParam& m) {
    ++calls;
    EXPECT_EQ(m.getEntity(), nullptr);
  });
  dispatcher.send(copy);
  // Without this count the test would also pass if the handler, and the check inside it, never
  // ran.
  EXPECT_EQ(calls, 1);
}

TEST(MessageFamilies, DestroyingThroughTheHeaderReleasesThePayload) {
  std::vector<int> released;
  auto entity = standInEntity(2, &released);
  // The object is owned through its base type, so its payload is released only if destruction
  // through Message_base reaches DamageMessage's own destructor.
  std::unique_ptr<fm::Message_base> message = std::make_unique<fm::DamageMessage>(0.5, entity);
  entity.reset();
  EXPECT_TRUE(released.empty());
  message.reset();
  EXPECT_EQ(released, std::vector<int>{2});
}

TEST(MessageFamilies, ReversedConstructorsStoreTheirFieldsInPlace) {
  auto entity = standInEntity(3);
  const fm::AimedEntityMessage aim(entity, true);
  EXPECT_TRUE(aim.getFlag());
  EXPECT_EQ(aim.getEntity(), entity);

  const fm::ShowHintMessage hint(7, std::string("Press F"));
  EXPECT_EQ(hint.getKey(), 7);
  EXPECT_EQ(hint.getText(), std::string("Press F"));

  const fm::RotateToMessage turn(Vector4d(1, 2, 3, 0), true);
  EXPECT_TRUE(turn.getFlag());
  EXPECT_EQ(turn.getTarget(), Vector4d(1, 2, 3, 0));

  // The three vectors share a type, so the compiler would accept them in any order. Their
  // different values are what reveals a swap.
  const fm::SoundMessage sound("audio/pick.wav", 200, Vector4d(1, 0, 0, 0), Vector4d(2, 0, 0, 0),
                               Vector4d(0, 0, 1, 0));
  EXPECT_EQ(sound.getSoundName(), "audio/pick.wav");
  EXPECT_EQ(sound.getMinimumInterval(), 200);
  EXPECT_EQ(sound.getSourcePosition(), Vector4d(1, 0, 0, 0));
  EXPECT_EQ(sound.getListenerPosition(), Vector4d(2, 0, 0, 0));
  EXPECT_EQ(sound.getListenerDirection(), Vector4d(0, 0, 1, 0));
}

TEST(MessageFamilies, FieldsComeBackInTheOrderTheyWentIn) {
  auto first = standInEntity(4);
  auto second = standInEntity(5);
  // The two vectors differ in every component, so an exchanged start and end cannot compare equal
  // below.
  const Vector4d a(1, 2, 3, 4), b(5, 6, 7, 8);

  const fm::DamageMessage damage(0.5, first);
  EXPECT_EQ(damage.getFactor(), 0.5);
  EXPECT_EQ(damage.getEntity(), first);

  const fm::HoldEntityMessage hold(first, a);
  EXPECT_EQ(hold.getEntity(), first);
  EXPECT_EQ(hold.getVector(), a);

  const fm::JourneyMessage walk(a, b, 2.0);
  EXPECT_EQ(walk.getStart(), a);
  EXPECT_EQ(walk.getEnd(), b);
  EXPECT_EQ(walk.getHeight(), 2.0);

  const fm::TerrainDugMessage dug(a, b);
  EXPECT_EQ(dug.getPosition(), a);
  EXPECT_EQ(dug.getChunkPosition(), b);

  const fm::SetDestinationMessage destination(a, true);
  EXPECT_EQ(destination.getVector(), a);
  EXPECT_TRUE(destination.getRemove());

  const fm::HealthReportMessage health(19.0, 100.0);
  EXPECT_EQ(health.getValue(), 19.0);
  EXPECT_EQ(health.getMaximum(), 100.0);

  // Both arguments have the same type; tags 4 and 5 give them different addresses, which shows up
  // an exchange.
  const grelk::HasRoomMessage room(first, second);
  EXPECT_EQ(room.getEntity(), first);
  EXPECT_EQ(room.getOtherEntity(), second);

  const grelk::LaunchItemMessage shot(4, a, 60.0);
  EXPECT_EQ(shot.getItemType(), 4);
  EXPECT_EQ(shot.getPosition(), a);
  EXPECT_EQ(shot.getSpeed(), 60.0);

  const grelk::UseItemOfTypeMessage use(1, 14);
  EXPECT_EQ(use.getCount(), 1);
  EXPECT_EQ(use.getItemType(), 14);

  // Four different values, one of them negative, reveal both swapped parts and a lost sign.
  const fm::IsChunkReadyMessage ask(framework::ChunkIndex(-1, 2, 3, 9));
  EXPECT_EQ(ask.getIndex(), framework::ChunkIndex(-1, 2, 3, 9));
  const fm::ChunkExistsMessage answer(ask.getIndex(), true);
  EXPECT_EQ(answer.getIndex(), ask.getIndex());
  EXPECT_TRUE(answer.getExists());

  // Opposite flags are used here because two equal ones would hide an exchange.
  const fm::DeactivateAllToolsMessage reset(false, true);
  EXPECT_FALSE(reset.getDeselectTool());
  EXPECT_TRUE(reset.getDropWeapon());

  const fm::RaycastResultMessage result(true, a, first, 2);
  EXPECT_TRUE(result.isHit());
  EXPECT_EQ(result.getPoint(), a);
  EXPECT_EQ(result.getEntity(), first);
  EXPECT_EQ(result.getKind(), 2);

  fm::MoveInput input;
  input.forward = 1.0;
  input.speed = 0.25;
  // The message's speed of 4.0 and the input's own speed of 0.25 are separate values, and both are
  // read back to show that neither replaces the other.
  const fm::WalkMoveMessage move(3.0, 4.0, 0.016, input, true, false);
  EXPECT_EQ(move.getTargetSpeed(), 3.0);
  EXPECT_EQ(move.getSpeed(), 4.0);
  // Exact comparison is right even for 0.016, which has no exact binary form: the value is only
  // stored, and the same literal gives the same double.
  EXPECT_EQ(move.getTimeStep(), 0.016);
  EXPECT_EQ(move.getInput().forward, 1.0);
  EXPECT_EQ(move.getInput().speed, 0.25);
  EXPECT_TRUE(move.isStanding());
  EXPECT_FALSE(move.isFlying());

  const grelk::gui::GuiMessage command(2, 9);
  EXPECT_EQ(command.m_Command, 2);
  EXPECT_EQ(command.m_WindowType, 9);
  const grelk::gui::GuiMouseCursorMessage cursor(true, false);
  EXPECT_TRUE(cursor.getShowCursor());
  EXPECT_FALSE(cursor.getMouseLook());

  const fm::ScreenResizeMessage resized(fm::ScreenSize{1024, 768, 0, 0});
  EXPECT_EQ(resized.getWidth(), 1024);
  EXPECT_EQ(resized.getHeight(), 768);
}

TEST(MessageFamilies, NumbersDefaultToZeroAndSlotNumbersReadBackSigned) {
  const fm::LeftButtonDownMessage keys;
  EXPECT_EQ(keys.getFirst(), 0);
  EXPECT_EQ(keys.getSecond(), 0);
  EXPECT_EQ(keys.getThird(), 0);
  // The cast turns -1 into 4294967295, the largest 32-bit unsigned value. Reading it back signed
  // must give -1 again.
  const fm::SelectedSlotMessage noSlot(static_cast<std::uint32_t>(-1));
  EXPECT_EQ(noSlot.getSignedId(), -1);
}

TEST(MessageFamilies, AVectorAloneHasFactorOneAndScalingCoversW) {
  const fm::PositionMessage position(Vector4d(1, 2, 3, 1));
  EXPECT_EQ(position.getFactor(), 1.0);
  EXPECT_EQ(position.getScaledVector(), position.getVector());
  // With factor 2, (1, 2, 3, 1) scales to (2, 4, 6, 2), w included. The stored vector must stay
  // unscaled, as the last check shows.
  const fm::VelocityMessage push(2.0, Vector4d(1, 2, 3, 1));
  EXPECT_EQ(push.getScaledVector(), Vector4d(2, 4, 6, 2));
  EXPECT_EQ(push.getVector(), Vector4d(1, 2, 3, 1));
}

TEST(MessageFamilies, DetectedMessageReleasesTheDetectedBeforeTheDetector) {
  std::vector<int> released;
  {
    // Tag 6 is the first argument and tag 7 the second. The block ends the message's life, so the
    // order in the vector is the order in which it drops its two references.
    const fm::DetectedMessage detected(standInEntity(6, &released), standInEntity(7, &released));
    EXPECT_TRUE(released.empty());
  }
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(released, (std::vector<int>{7, 6}));
}

TEST(MessageFamilies, CopiesOwnTheirTextsTablesAndFunctions) {
  std::unique_ptr<fm::ShowHintMessage> original =
      std::make_unique<fm::ShowHintMessage>(31, std::string("Low on fuel"));
  const fm::ShowHintMessage hintCopy(*original);
  // Destroying the original first means that a copy which merely pointed at its text would now
  // refer to freed memory. The table below is tested the same way.
  original.reset();
  EXPECT_EQ(hintCopy.getText(), std::string("Low on fuel"));
  EXPECT_EQ(hintCopy.getKey(), 31);

  std::vector<framework::component::ExperienceLevel> rows = {{1, 10, 9000}, {2, 20, 18000}};
  // The rows are passed as a named vector, which stays here as the expected value once the first
  // message is gone.
  auto tell = std::make_unique<fm::TellHealthExperienceMessage>(2, rows);
  const fm::TellHealthExperienceMessage tellCopy(*tell);
  tell.reset();
  EXPECT_EQ(tellCopy.getLevel(), 2);
  EXPECT_EQ(tellCopy.getLevels(), rows);

  const grelk::BuildBridgeMessage empty(Vector4d(0, 0, 0, 0), Vector4d(1, 0, 0, 0), {});
  const grelk::BuildBridgeMessage emptyCopy(empty);
  EXPECT_TRUE(emptyCopy.getCallback().empty());
  const grelk::BuildBridgeMessage bridge(
      Vector4d(0, 0, 0, 0), Vector4d(10, 0, 0, 0),
      // A capture, so that the copy must carry the function's own state.
      [lift = 2.0](const Vector4d& start, const Vector4d& end, const Vector4d& point) {
        return point.x - start.x + end.y + lift;
      });
  const grelk::BuildBridgeMessage bridgeCopy(bridge);
  EXPECT_EQ(bridgeCopy.getStart(), Vector4d(0, 0, 0, 0));
  EXPECT_EQ(bridgeCopy.getEnd(), Vector4d(10, 0, 0, 0));
  // The sum is 3 - 0 + 0 + 2 = 5; the 2 is the captured value, so a copy that lost the capture
  // would give another result.
  EXPECT_EQ(bridgeCopy.getCallback()(bridgeCopy.getStart(), bridgeCopy.getEnd(), Vector4d(3, 0, 0, 0)), 5.0);
}

TEST(MessageFamilies, NewAndLoadGameCarryTheNameAndTheirOwnFlag) {
  const grelk::NewGameMessage start("Øya");
  const grelk::LoadGameMessage load("");
  // The name and the flag are read through the NewGameData base, so a handler that knows only this
  // type can tell both messages apart.
  const grelk::NewGameData& startData = start;
  EXPECT_EQ(startData.getWorldName(), "Øya");
  EXPECT_TRUE(startData.isNewGame());
  EXPECT_EQ(static_cast<const grelk::NewGameData&>(load).getWorldName(), "");
  EXPECT_FALSE(load.isNewGame());
}

TEST(MessageFamilies, GraphicsAddRemoveHoldsItsOwnerWeaklyAndItsPartsStrongly) {
  std::vector<int> released;
  auto owner = standInEntity(8, &released);
  // The pointer borrows the address of a local vector just to be non-null and comparable. Its
  // empty deleter leaves that vector alone.
  auto part = std::shared_ptr<framework::component::Component>(
      reinterpret_cast<framework::component::Component*>(&released), [](framework::component::Component*) {});
  fm::GraphicsAddRemoveMessage message(owner, part);
  // The part already given to the constructor is added again, and the size of 2 expected below
  // shows that duplicates are kept.
  message.addNode(part);
  const fm::GraphicsAddRemoveMessage queued(message);
  EXPECT_EQ(queued.getOwner(), owner);
  // Two messages still exist here, yet this reset releases the owner at once, and getOwner() then
  // gives null.
  owner.reset();
  EXPECT_EQ(released, std::vector<int>{8}) << "a queued message does not keep its owner";
  EXPECT_EQ(queued.getOwner(), nullptr);
  // This must stop the test on failure, since front() on an empty container is undefined.
  ASSERT_EQ(queued.getNodes().size(), 2u);
  EXPECT_EQ(queued.getNodes().front(), part);
}

TEST(MessageFamilies, ARaycastReplyRunsOnlyWhenTheRequestHasAReplyPath) {
  auto requester = standInEntity(9);
  const fm::RaycastDataMessage silent(Vector4d(0, 0, 0, 0), Vector4d(0, -10, 0, 0), requester, 2);
  EXPECT_EQ(silent.getKind(), 2);
  // Without a reply function, reply() reports false instead of calling anything.
  EXPECT_FALSE(silent.reply(fm::RaycastResultMessage(false, Vector4d(), requester, 2)));

  std::vector<fm::RaycastResultMessage> answers;
  const fm::RaycastDataMessage asking(
      Vector4d(0, 0, 0, 0), Vector4d(0, -10, 0, 0), requester,
      fm::RaycastDataMessage::Reply([&answers](const fm::RaycastResultMessage& r) { answers.push_back(r); }));
  // No kind was passed along with the reply function, so it reads as 0.
  EXPECT_EQ(asking.getKind(), 0);
  const fm::RaycastDataMessage copy(asking);
  // The reply goes through the copy, yet it must land in the vector captured by the original's
  // function.
  EXPECT_TRUE(copy.reply(fm::RaycastResultMessage(true, Vector4d(0, -3, 0, 0), copy.getRequester(), 0)));
  ASSERT_EQ(answers.size(), 1u) << "a copy answers the same function";
  EXPECT_EQ(answers[0].getPoint(), Vector4d(0, -3, 0, 0));
  EXPECT_EQ(answers[0].getEntity(), requester);
}

TEST(MessageFamilies, AChangedFlagsWordStillReachesDefaultSubscriptions) {
  framework::MessageDispatcher dispatcher;
  int calls = 0;
  dispatcher.connect<fm::RotateToMessage>([&calls](const fm::RotateToMessage& m) {
    ++calls;
    EXPECT_EQ(m.getFlags(), 32u);
  });
  fm::RotateToMessage turn(Vector4d(1, 0, 0, 0), true);
  // The flags are changed after construction, while the handler was connected without naming any,
  // and the message must still arrive with the new value.
  turn.setFlags(32);
  dispatcher.send(turn);
  EXPECT_EQ(calls, 1);
}

}  // namespace
