// Constraints in the world: added and removed by message, and deleted with a
// body they join without leaving anything that points at them. Debug lines
// through the line sink.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "framework/physics/BulletConstraint.h"
#include "framework/physics/BulletFactory.h"
#include "game/physics/BulletDebugRender.h"
#include "game/physics/DebugLineSink.h"

namespace {

using namespace physics_test;
using framework::bullet::BulletConstraint;
using framework::messages::AddConstraintMessage;
using framework::messages::RemoveConstraintMessage;

// Fixture for joints between bodies. It looks at each joint from two sides: the world's own count,
// and the list each body's shape keeps of the joints attached to it. Both have to agree after an
// add or a remove. A joint missing from the world but still in a shape's list would be a dangling
// pointer.
class ConstraintTest : public PhysicsFixture {
 protected:
  PhysicsPtr box(double x) { return createBoxPhysics(Vector4d(x, 5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1); }
  // The pivots are local to each body and meet when the bodies stand one unit apart along x: for
  // boxes at 0 and 1, 0 + 0.5 and 1 - 0.5 are both 0.5, so the joint starts without strain.
  std::shared_ptr<BulletConstraint> join(const PhysicsPtr& a, const PhysicsPtr& b) {
    return framework::bullet::createConeTwistConstraint(Vector4d(0.5, 0, 0, 0), a, Vector4d(-0.5, 0, 0, 0), b);
  }
  // The count is taken inside onWorld because the world belongs to the physics thread. The local
  // is captured by reference, so the result relies on onWorld returning only after the lambda has
  // run.
  int constraintCount() {
    int n = 0;
    onWorld([&] { n = physics->getWorld()->getNumConstraints(); });
    return n;
  }
  std::size_t listed(const PhysicsPtr& body) {
    std::size_t n = 0;
    onWorld([&] { n = shapeOf(body).constraints().size(); });
    return n;
  }
};

// Two separate pairs are joined so that losing one body can be told apart from losing everything:
// a-b must vanish with a, while c-d has to survive untouched.
TEST_F(ConstraintTest, DestroyingABodyDeletesItsConstraintsAndTellsEveryoneThatHeldThem) {
  PhysicsPtr a = box(0), b = box(1), c = box(10), d = box(11);
  auto ea = addEntity(Vector4d(0, 5, 0, 0), 3, a);
  addEntity(Vector4d(1, 5, 0, 0), 3, b);
  addEntity(Vector4d(10, 5, 0, 0), 3, c);
  addEntity(Vector4d(11, 5, 0, 0), 3, d);
  auto ab = join(a, b);
  auto cd = join(c, d);
  processing->send(AddConstraintMessage(ab));
  processing->send(AddConstraintMessage(cd));
  // Had the repeated message been taken, the count below would be 3 and c and d would each list
  // the joint twice.
  processing->send(AddConstraintMessage(cd));  // once is enough
  drainWorld();
  EXPECT_EQ(constraintCount(), 2);
  EXPECT_EQ(listed(a), 1u);
  EXPECT_EQ(listed(b), 1u);

  // The drains follow the path of the removal: first the processing lets go of the entity, then
  // the physics thread does the work this queued. The second world drain covers work queued during
  // the first.
  processing->removeEntity(ea);
  drainProcessing();
  drainWorld();
  drainWorld();
  // The test still holds a, so the component outlives its rigid body and can be asked about it.
  // Only the body inside is gone.
  ASSERT_TRUE(shapeOf(a).isBodyDestroyed());
  EXPECT_EQ(constraintCount(), 1);
  EXPECT_EQ(ab->get(), nullptr);  // the handle no longer reaches the deleted joint
  // b is still in the world. If its list kept the deleted joint, b's own end would later reach
  // freed memory.
  EXPECT_EQ(listed(b), 0u);
  // A later remove for it touches nothing.
  processing->send(RemoveConstraintMessage(ab));
  drainWorld();
  // Stepping makes the solver walk the remaining joints, so a stale pointer left in the world
  // would be used here rather than go unnoticed.
  ticks(20);
  EXPECT_EQ(constraintCount(), 1);
  EXPECT_NE(cd->get(), nullptr);

  processing->send(RemoveConstraintMessage(cd));
  drainWorld();
  EXPECT_EQ(constraintCount(), 0);
  EXPECT_EQ(listed(c), 0u);
  EXPECT_EQ(listed(d), 0u);
  // Out of the world, the joint is freed with its handle (LeakSanitizer checks).
}

// Here one body ends before the add message arrives. The message must then be dropped whole: the
// living body a may not list a joint that the world never took. A null constraint is ignored in
// the same way.
TEST_F(ConstraintTest, AConstraintWhoseBodiesAreGoneChangesNothing) {
  PhysicsPtr a = box(0);
  addEntity(Vector4d(0, 5, 0, 0), 3, a);
  PhysicsPtr loose = box(1);
  auto joint = join(a, loose);
  // No entity was made for this body and the joint holds it only weakly, so this reset ends it.
  loose.reset();
  processing->send(AddConstraintMessage(joint));
  processing->send(AddConstraintMessage(nullptr));
  drainWorld();
  EXPECT_EQ(constraintCount(), 0);
  EXPECT_EQ(listed(a), 0u);
}

// Sink that keeps each line it is given, with its colour, so that tests can count and inspect what
// was drawn.
class RecordingSink : public grelk::DebugLineSink {
 public:
  void draw3DLine(const Vector4d& from, const Vector4d& to, const grelk::LineColour& colour) override {
    lines.push_back({from, to, colour});
  }
  struct Line {
    Vector4d from, to;
    grelk::LineColour colour;
  };
  std::vector<Line> lines;  // written and read on the physics thread
};

class DebugDrawTest : public PhysicsFixture {
 protected:
  // The sink is set through a free function and outlives a single test, so it is cleared before
  // the fixture comes down. Otherwise later drawing would still go to this test's recorder.
  void TearDown() override {
    grelk::setDebugLineSink(nullptr);
    PhysicsFixture::TearDown();
  }
  // Clearing, drawing and counting happen in one onWorld call, so the result is the lines of this
  // one pass and not a sum over earlier ones.
  std::size_t draw(const std::shared_ptr<RecordingSink>& sink) {
    std::size_t n = 0;
    onWorld([&] {
      sink->lines.clear();
      physics->debugDraw();
      n = sink->lines.size();
    });
    return n;
  }
};

TEST_F(DebugDrawTest, BodiesAreDrawnAsLinesInTheirStateColourThroughTheCurrentSink) {
  auto sink = std::make_shared<RecordingSink>();
  grelk::setDebugLineSink(sink);
  auto* mesh = new btTriangleMesh(true, false);
  mesh->addTriangle(btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(0, 0, 1));
  addEntity(Vector4d(), 1, createTriangleMeshShape(Vector4d(), 0.0, mesh));
  EXPECT_EQ(draw(sink), 0u);  // chunk meshes are left out of the drawing

  // A body kept awake is drawn in the engine's "no deactivation" red.
  PhysicsPtr capsule = createCapsulePhysics(Vector4d(0, 3, 0, 0), 0.2f, 1.0f, 1.0, 3, 3);
  addEntity(Vector4d(0, 3, 0, 0), 2, capsule);
  capsule->keepAwake();
  ASSERT_GT(draw(sink), 0u);
  onWorld([&] {
    for (const auto& line : sink->lines) {
      EXPECT_FLOAT_EQ(line.colour.red, 1.0f);
      EXPECT_FLOAT_EQ(line.colour.green, 0.0f);
      EXPECT_FLOAT_EQ(line.colour.blue, 0.0f);
      // No ticks have run, so the capsule still hangs at y = 3 and its lines must lie between 2
      // and 4. This shows that they are drawn in world coordinates.
      EXPECT_NEAR(line.from.y, 3.0, 1.0);
    }
  });

  auto other = std::make_shared<RecordingSink>();
  grelk::setDebugLineSink(other);
  // draw(other) clears only the new sink. The old one keeps its lines from the previous pass, so
  // an unchanged count proves that nothing more reached it.
  std::size_t before = 0, after = 0;
  onWorld([&] { before = sink->lines.size(); });
  EXPECT_GT(draw(other), 0u);
  onWorld([&] { after = sink->lines.size(); });
  EXPECT_EQ(after, before);  // later lines went to the new sink only
}

// Four lines or points are drawn but two are recorded: the contact point yields no line, and the
// last call finds no sink.
TEST(BulletDebugRender, ALineTakesItsStartColourAndTheModeStaysWireframe) {
  auto sink = std::make_shared<RecordingSink>();
  grelk::setDebugLineSink(sink);
  grelk::BulletDebugRender drawer;
  // The requested mode is ignored, so asking for boxes and contact points still reports wireframe.
  drawer.setDebugMode(btIDebugDraw::DBG_DrawAabb | btIDebugDraw::DBG_DrawContactPoints);
  EXPECT_EQ(drawer.getDebugMode(), btIDebugDraw::DBG_DrawWireframe);
  // Start and end colours differ on purpose: green at the start, red at the end. The recorded line
  // must be green with no red, which shows that the end colour is dropped.
  drawer.drawLine(btVector3(1, 2, 3), btVector3(4, 5, 6), btVector3(0, 1, 0), btVector3(1, 0, 0));
  drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 0, 0));
  drawer.drawContactPoint(btVector3(), btVector3(), 1, 0, btVector3(1, 1, 1));
  grelk::setDebugLineSink(nullptr);
  drawer.drawLine(btVector3(0, 0, 0), btVector3(1, 1, 1), btVector3(1, 0, 0));  // no sink: dropped
  ASSERT_EQ(sink->lines.size(), 2u);
  EXPECT_EQ(sink->lines[0].from, Vector4d(1, 2, 3, 0));
  EXPECT_EQ(sink->lines[0].to, Vector4d(4, 5, 6, 0));
  EXPECT_FLOAT_EQ(sink->lines[0].colour.green, 1.0f);
  EXPECT_FLOAT_EQ(sink->lines[0].colour.red, 0.0f);
  EXPECT_FLOAT_EQ(sink->lines[1].colour.red, 1.0f);
  EXPECT_FLOAT_EQ(sink->lines[1].colour.alpha, 1.0f);
}

}  // namespace
