#include "tools/gallery/ModelFraming.h"

#include <algorithm>
#include <cmath>

namespace tools::gallery {

namespace {
// The engine's space is left-handed with y up and models face -z: the viewer
// stands on the -z side, to the right and above.
const irr::core::vector3df viewDirection = irr::core::vector3df(0.55f, 0.45f, -1.0f).normalize();
constexpr float margin = 1.06f;
}  // namespace

CameraPlacement frameBox(const irr::core::aabbox3df& box, float fieldOfView) {
  using irr::core::vector3df;
  const vector3df centre = box.getCenter();
  // A flat or empty box still needs a depth range.
  const float radius = std::max(box.getExtent().getLength() * 0.5f, 1e-3f);
  const vector3df forward = -viewDirection;
  const vector3df right = vector3df(0, 1, 0).crossProduct(forward).normalize();
  const vector3df up = forward.crossProduct(right).normalize();
  // The camera stands at distance d behind the centre. A corner at offset o
  // lies at depth d + o.forward; it shows when its sideways and upward
  // offsets stay within that depth times the half-angle's tangent.
  const float slope = margin / std::tan(fieldOfView * 0.5f);
  vector3df corners[8];
  box.getEdges(corners);
  float distance = 0;
  for (const vector3df& corner : corners) {
    const vector3df o = corner - centre;
    const float along = o.dotProduct(forward);
    const float across = std::max(std::fabs(o.dotProduct(right)), std::fabs(o.dotProduct(up)));
    // The nearest corner keeps a quarter of the radius in front of the camera.
    distance = std::max({distance, across * slope - along, radius * 0.25f - along});
  }
  float nearest = distance + radius, farthest = 0;
  for (const vector3df& corner : corners) {
    const float depth = distance + (corner - centre).dotProduct(forward);
    nearest = std::min(nearest, depth);
    farthest = std::max(farthest, depth);
  }
  CameraPlacement c;
  c.target = centre;
  c.position = centre + viewDirection * distance;
  c.nearPlane = nearest * 0.5f;
  c.farPlane = farthest * 1.5f;
  return c;
}

irr::core::aabbox3df vertexBounds(irr::scene::IMesh* mesh) {
  irr::core::aabbox3df box;
  bool first = true;
  for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
    irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
    for (irr::u32 v = 0; v < buffer->getVertexCount(); ++v) {
      if (first) box.reset(buffer->getPosition(v));
      else box.addInternalPoint(buffer->getPosition(v));
      first = false;
    }
  }
  return box;
}

}  // namespace tools::gallery
