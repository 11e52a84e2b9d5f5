#include "game/physics/CollisionRules.h"

#include <algorithm>
#include <initializer_list>

namespace grelk {
namespace {

bool listed(std::initializer_list<int> values, int t) {
  return std::find(values.begin(), values.end(), t) != values.end();
}

}  // namespace

bool canCollide(const int& a, const int& b) {
  switch (a) {
    case 1:
      return listed({100, 101, 102, 103}, b);
    case 2:
      return listed({2, 3, 100, 101, 102, 103, 204}, b);
    case 3:
      return listed({2, 9, 101, 102, 103, 200}, b);
    case 4:
    case 5:
      return listed({3, 100, 101, 103}, b);
    case 6:
      return b == 203;
    case 7:
    case 8:
      return listed({3, 4, 5, 9, 22, 23, 100, 101, 102, 103, 200}, b);
    case 9:
      return listed({3, 100, 101, 102, 103, 200}, b);
    case 10:
      return listed({22, 23, 29, 100, 101, 102, 103}, b);
    case 22:
      return listed({1, 2, 3, 4, 5, 9, 18, 22, 100, 101, 102, 103, 105, 200, 201, 204}, b);
    case 23:
      return listed({1, 2, 3, 4, 5, 9, 23, 100, 101, 102, 103, 200, 202, 204, 205}, b);
    case 29:
      // The one open row: every kind but 20.
      return b != 20;
    case 101:
      return listed({9, 100, 101, 204}, b);
    case 102:
    case 103:
      return listed({1, 2, 9, 100, 101, 102, 103, 200, 204}, b);
    case 104:
    case 107:
      return listed({2, 22, 23, 101, 102, 105, 107, 204}, b);
    case 200:
      return listed({3, 9, 100, 101, 102, 103}, b);
    default:
      return false;
  }
}

bool canCollideEitherWay(const int& a, const int& b) { return canCollide(a, b) || canCollide(b, a); }

bool isSolidSceneType(const int& t) {
  return listed({1, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16, 17, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 104,
                 105, 106, 107, 201},
                t);
}

bool isSilentRaycastSceneType(const int& t) { return listed({5, 11, 16, 17, 22, 103, 105, 202, 205}, t); }

}  // namespace grelk
