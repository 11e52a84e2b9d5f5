/*
 * Computes the camera poses from position, view and mode, keeping no state.
 */
#include "game/player/CameraPose.h"

namespace grelk::camerapose {

using framework::Vector4d;

Pose forLook(const Vector4d& playerPosition, const Vector4d& angles, bool thirdPerson) {
  Vector4d eye = playerPosition;
  eye.y += kEyeHeight;
  const Vector4d view = angles.rotateByEulerDegrees(Vector4d(0.0, 0.0, 1.0, 0.0));
  const Vector4d target = eye + view;
  // At the origin with zero angles, the third-person camera stands at (0, 0.5, -5) and looks at
  // (0, 0.5, 1).
  const Vector4d camera = thirdPerson ? eye - kThirdPersonDistance * view : eye;
  return Pose{camera, target, eye, view, target};
}

Pose forMove(const Vector4d& position, const Vector4d& view, bool thirdPerson) {
  // The distance scales with the view's length: the initial view of 50 puts the camera 250 behind.
  Vector4d camera = thirdPerson ? position - kThirdPersonDistance * view : position;
  camera.y += kEyeHeight;
  const Vector4d target = camera + view;
  return Pose{camera, target, camera, view, target};
}

}  // namespace grelk::camerapose
