#pragma once
// The body-creation functions game code calls. Each returns a new physics
// component (empty when nothing could be built); the entity adds it to
// itself and the body joins the world when the component starts. No engine
// header is needed to call them.
#include <list>
#include <memory>

#include "framework/math/GrelkVector.h"

class btTriangleMesh;

namespace framework {
class GrelkMesh;
namespace component {
class PhysicsComponent;
}
}  // namespace framework

using PhysicsComponentPtr = std::shared_ptr<framework::component::PhysicsComponent>;

PhysicsComponentPtr createBoxPhysics(const framework::Vector4d& position, const framework::Vector4d& size,
                                     const double& mass, const int& group, const int& mask);
// Radius first.
PhysicsComponentPtr createSpherePhysics(const double& radius, const framework::Vector4d& position,
                                        const double& mass, const int& group, const int& mask);
PhysicsComponentPtr createCapsulePhysics(const framework::Vector4d& position, float radius, float height,
                                         const double& mass, const int& group, const int& mask);
PhysicsComponentPtr createCompoundPhysics(const std::list<PhysicsComponentPtr>& children,
                                          const framework::Vector4d& position);
// Static model objects; an empty mesh pointer gives an empty result.
PhysicsComponentPtr createNodeMeshPhysics(const framework::Vector4d& position, const double& mass,
                                          const std::shared_ptr<framework::GrelkMesh>& mesh);
// Chunk collision meshes. The component takes the mesh over.
PhysicsComponentPtr createTriangleMeshShape(const framework::Vector4d& position, const double& mass,
                                            btTriangleMesh* mesh);
// Water surfaces (group 0: ray casts pass through). The component takes the
// mesh over.
PhysicsComponentPtr createTriangleMeshPhysics(const framework::Vector4d& position, const double& mass,
                                              btTriangleMesh* mesh);
