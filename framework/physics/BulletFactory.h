#pragma once
// Builds every physics body of the game: collision shape, motion state and
// rigid body, wrapped in a new BulletShape component. No body enters the
// world here; the component sends itself to the Physics container when it
// starts. The factory also builds the one constraint kind, a cone-twist
// joint. One process-wide factory stands behind the free functions; the
// Physics container hands it the world's utilities (setFactoryWorld).
//
// Any thread may build bodies; the utilities pointer is guarded.
#include <list>
#include <memory>
#include <mutex>

#include "framework/math/GrelkVector.h"

class btTriangleMesh;

namespace framework {
class GrelkMesh;
namespace component {
class PhysicsComponent;
}
}  // namespace framework

namespace framework::bullet {

class BulletShape;
class BulletUtils;
class BulletConstraint;

class BulletFactory {
 public:
  using Vector = GrelkVector<4, double, 0>;
  using ShapePtr = std::shared_ptr<BulletShape>;
  using ComponentList = std::list<std::shared_ptr<component::PhysicsComponent>>;

  BulletFactory() = default;
  virtual ~BulletFactory() = default;
  BulletFactory(const BulletFactory&) = delete;
  BulletFactory& operator=(const BulletFactory&) = delete;

  // Half extents = size / 2.
  ShapePtr createBoxShape(const Vector& position, const Vector& size, const double& mass, const int& group,
                          const int& mask);
  ShapePtr createSphereShape(const Vector& position, const double& radius, const double& mass, const int& group,
                             const int& mask);
  // Axis y; never sleeps; linear damping 0.1, angular 0.99.
  ShapePtr createCapsuleShape(const Vector& position, const double& radius, const double& height,
                              const double& mass, const int& group, const int& mask);
  // Children at their current world transforms, mass = the sum of the
  // dynamic children's masses; group 1, mask 1. The children are kept by
  // the compound and never enter the world themselves.
  ShapePtr createCompoundShape(const ComponentList& children, const Vector& position);
  // A copy of the mesh's triangles under a bounding-volume tree; group 1,
  // mask 1. Null for an empty pointer or a mesh without triangles.
  ShapePtr createMeshShape(const Vector& position, const double& mass, const std::shared_ptr<GrelkMesh>& mesh);
  // The shape takes the mesh over (it is freed with the body). Hidden from
  // the debug drawing. Chunk meshes: group 1, mask 1; other meshes (water):
  // group 0, which ray casts pass through. A null mesh or one without
  // triangles gives null (and such a mesh is freed at once).
  ShapePtr createChunkBvhMeshShape(const Vector& position, const double& mass, btTriangleMesh* mesh);
  ShapePtr createBvhMeshShape(const Vector& position, const double& mass, btTriangleMesh* mesh);

  static void addMeshTriangles(const std::shared_ptr<GrelkMesh>& mesh, btTriangleMesh* target);

  // A joint between the two shapes' bodies at the two pivots (in each body's
  // own frame), swing and twist limited to pi/4. Null when either is not a
  // body component. Adding it to the world is the caller's message (128).
  std::shared_ptr<BulletConstraint> createConeTwistConstraint(
      const Vector& pivotA, const std::shared_ptr<component::PhysicsComponent>& shapeA, const Vector& pivotB,
      const std::shared_ptr<component::PhysicsComponent>& shapeB);

  void setWorld(const std::shared_ptr<BulletUtils>& utils);
  std::shared_ptr<BulletUtils> getWorld() const;

 private:
  ShapePtr makeBvhMeshShape(const Vector& position, const double& mass, btTriangleMesh* mesh, int group);

  mutable std::mutex m_Lock;
  std::shared_ptr<BulletUtils> m_Utils;
};

// The process-wide factory.
BulletFactory& factory();
void setFactoryWorld(const std::shared_ptr<BulletUtils>& utils);
std::shared_ptr<BulletConstraint> createConeTwistConstraint(
    const GrelkVector<4, double, 0>& pivotA, const std::shared_ptr<component::PhysicsComponent>& shapeA,
    const GrelkVector<4, double, 0>& pivotB, const std::shared_ptr<component::PhysicsComponent>& shapeB);

}  // namespace framework::bullet
