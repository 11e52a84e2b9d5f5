// Where the player's camera stands and looks, first and third person, for
// look reports and move reports.
#include <gtest/gtest.h>

#include "game/player/CameraPose.h"

namespace camera_pose_test {

using framework::Vector4d;
using grelk::camerapose::Pose;

void expectNear(const Vector4d& expected, const Vector4d& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-12) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-12) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-12) << what;
  EXPECT_NEAR(expected.w, actual.w, 1e-12) << what;
}

struct Case {
  const char* name;
  bool look;  // a look report (angles) or a move report (view given)
  Vector4d position, anglesOrView;
  bool thirdPerson;
  Vector4d camera, target, sentEye, view, sentTarget;
};

TEST(CameraPose, LookAndMoveReportsPlaceTheCameraAndWhatItTells) {
  const Case cases[] = {
      {"look ahead, first person", true, {10, 2, 3, 0}, {0, 0, 0, 0}, false,
       {10, 2.5, 3, 0}, {10, 2.5, 4, 0}, {10, 2.5, 3, 0}, {0, 0, 1, 0}, {10, 2.5, 4, 0}},
      // The camera moves back; what sight starts from stays the eye.
      {"look ahead, third person", true, {10, 2, 3, 0}, {0, 0, 0, 0}, true,
       {10, 2.5, -2, 0}, {10, 2.5, 4, 0}, {10, 2.5, 3, 0}, {0, 0, 1, 0}, {10, 2.5, 4, 0}},
      {"look right (yaw 90), first person", true, {0, 0, 0, 0}, {0, 90, 0, 0}, false,
       {0, 0.5, 0, 0}, {1, 0.5, 6.123233995736766e-17, 0}, {0, 0.5, 0, 0}, {1, 0, 6.123233995736766e-17, 0},
       {1, 0.5, 6.123233995736766e-17, 0}},
      {"look up (pitch -90), third person", true, {1, 1, 1, 0}, {-90, 0, 0, 0}, true,
       {1, -3.5, 1 - 5 * 6.123233995736766e-17, 0}, {1, 2.5, 1 + 6.123233995736766e-17, 0}, {1, 1.5, 1, 0},
       {0, 1, 6.123233995736766e-17, 0}, {1, 2.5, 1 + 6.123233995736766e-17, 0}},
      // A move report in third person: the camera behind the body, raised,
      // and both it and its target are what is told.
      {"move, third person", false, {10, 2, 3, 0}, {0, 0, 1, 0}, true,
       {10, 2.5, -2, 0}, {10, 2.5, -1, 0}, {10, 2.5, -2, 0}, {0, 0, 1, 0}, {10, 2.5, -1, 0}},
      {"move, first person", false, {10, 2, 3, 0}, {0, 0, 1, 0}, false,
       {10, 2.5, 3, 0}, {10, 2.5, 4, 0}, {10, 2.5, 3, 0}, {0, 0, 1, 0}, {10, 2.5, 4, 0}},
      // Before any look report the view is the long +x one: 250 behind.
      {"move before any look, third person", false, {0, 0, 0, 0}, grelk::camerapose::kInitialView, true,
       {-250, 0.5, 0, 0}, {-200, 0.5, 0, 0}, {-250, 0.5, 0, 0}, {50, 0, 0, 0}, {-200, 0.5, 0, 0}},
      {"move before any look, first person", false, {0, 0, 0, 0}, grelk::camerapose::kInitialView, false,
       {0, 0.5, 0, 0}, {50, 0.5, 0, 0}, {0, 0.5, 0, 0}, {50, 0, 0, 0}, {50, 0.5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pose pose = c.look ? grelk::camerapose::forLook(c.position, c.anglesOrView, c.thirdPerson)
                             : grelk::camerapose::forMove(c.position, c.anglesOrView, c.thirdPerson);
    expectNear(c.camera, pose.camera, "camera");
    expectNear(c.target, pose.target, "target");
    expectNear(c.sentEye, pose.sentEye, "eye sent");
    expectNear(c.view, pose.view, "view");
    expectNear(c.sentTarget, pose.sentTarget, "target sent");
  }
}

}  // namespace camera_pose_test
