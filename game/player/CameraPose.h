#pragma once
// Where the player's camera stands and looks for a look report (new look
// angles) or a move report (new body position), first or third person. Pure
// arithmetic, so the camera component only has to store and apply it.
#include "framework/math/GrelkVector.h"

namespace grelk::camerapose {

// How high above the body's position the eye sits, and how far behind the
// eye the third-person camera stands (in view lengths).
constexpr double kEyeHeight = 0.5;
constexpr double kThirdPersonDistance = 5.0;

// The look direction before the first look report: along +x, and long, so
// a third-person camera placed before any look stands far behind.
inline constexpr framework::Vector4d kInitialView{50.0, 0.0, 0.0, 0.0};

struct Pose {
  framework::Vector4d camera;  // where the engine camera stands
  framework::Vector4d target;  // the point it looks at (kept by the component)
  // What the camera data message tells the player's other components.
  framework::Vector4d sentEye;
  framework::Vector4d view;
  framework::Vector4d sentTarget;
};

// A look report: the view is (0, 0, 1) turned by the angles; sight starts at
// the eye above the player in either mode, the camera moves back in third.
Pose forLook(const framework::Vector4d& playerPosition, const framework::Vector4d& angles, bool thirdPerson);

// A move report with the stored view: the camera (behind the body in third
// person) is raised to eye height and sight starts there.
Pose forMove(const framework::Vector4d& position, const framework::Vector4d& view, bool thirdPerson);

}  // namespace grelk::camerapose
