#pragma once
// An OpenGL entry point looked up in the GL library the engine has already
// loaded, so that the program needs no link to it of its own. Null when no
// such library is loaded (the null driver).
#include <dlfcn.h>

namespace framework::irrlicht {

template <class Fn>
Fn lookUpGlEntryPoint(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace framework::irrlicht
