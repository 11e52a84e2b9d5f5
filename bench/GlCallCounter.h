#pragma once
// Counts what the rendering engine asks of OpenGL: draw calls, the triangles
// they draw and the buffer swaps (one per shown frame). The program that
// includes this header defines the engine's OpenGL entry points itself; the
// dynamic linker then binds the engine's calls to these definitions, which
// count and hand on to the real library's functions (found with
// RTLD_NEXT). Include it in exactly one file of a program.
#include <dlfcn.h>

#include <atomic>
#include <cstdint>

namespace bench {

struct GlCallCounts {
  std::uint64_t drawCalls = 0;
  std::uint64_t triangles = 0;
  std::uint64_t swaps = 0;
};

namespace gl_counter_detail {

inline std::atomic<std::uint64_t> drawCalls{0};
inline std::atomic<std::uint64_t> triangles{0};
inline std::atomic<std::uint64_t> swaps{0};

// OpenGL's primitive modes that draw triangles (GL_TRIANGLES, _STRIP, _FAN).
constexpr unsigned kTriangles = 0x0004, kTriangleStrip = 0x0005, kTriangleFan = 0x0006;

inline std::uint64_t trianglesOf(unsigned mode, long count) {
  if (count <= 0) return 0;
  switch (mode) {
    case kTriangles: return static_cast<std::uint64_t>(count / 3);
    case kTriangleStrip:
    case kTriangleFan: return count >= 3 ? static_cast<std::uint64_t>(count - 2) : 0;
    default: return 0;
  }
}

inline void countDraw(unsigned mode, long count) {
  drawCalls.fetch_add(1, std::memory_order_relaxed);
  triangles.fetch_add(trianglesOf(mode, count), std::memory_order_relaxed);
}

template <class F>
F realFunction(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace gl_counter_detail

inline GlCallCounts readGlCallCounts() {
  using namespace gl_counter_detail;
  return {drawCalls.load(), triangles.load(), swaps.load()};
}

}  // namespace bench

// OpenGL's own signatures, with its types spelled out (GLenum and GLuint are
// unsigned int, GLint and GLsizei int), so that neither GL's nor Xlib's
// headers come in with their macros.
extern "C" {

void glDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
  using Real = void (*)(unsigned, int, unsigned, const void*);
  static const Real real = bench::gl_counter_detail::realFunction<Real>("glDrawElements");
  bench::gl_counter_detail::countDraw(mode, count);
  if (real) real(mode, count, type, indices);
}

void glDrawArrays(unsigned mode, int first, int count) {
  using Real = void (*)(unsigned, int, int);
  static const Real real = bench::gl_counter_detail::realFunction<Real>("glDrawArrays");
  bench::gl_counter_detail::countDraw(mode, count);
  if (real) real(mode, first, count);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  using Real = void (*)(void*, unsigned long);
  static const Real real = bench::gl_counter_detail::realFunction<Real>("glXSwapBuffers");
  bench::gl_counter_detail::swaps.fetch_add(1, std::memory_order_relaxed);
  if (real) real(display, drawable);
}

}  // extern "C"
