#pragma once
// The terrain's depth drawn before the scene's solid pass: the visible
// terrain meshes through a program that only places their corners, with
// colour writes off. The solid pass then shades each terrain pixel once,
// for the surface that shows, instead of every surface behind it as well
// (the terrain's shaders read five textures a pixel; with Mesa's software
// renderer shading is nearly all of a frame, and a pass with colour writes
// off still runs the whole fragment program). The picture is the same: the
// depth program places corners exactly as the terrain's programs do (both
// through ftransform(), declared invariant), and the engine's depth test
// passes equal depths.
//
// A scene node that registers in the sky-box pass, which the engine draws
// after it has set the camera and before the solid nodes. Render thread.
#include "framework/rendering/IrrlichtInclude.h"

namespace grelk {

// The id NodeFactory gives the terrain's mesh nodes.
constexpr irr::s32 kTerrainNodeId = 1;
// The pre-pass node's own id: tests and benchmarks find it by it and hide
// it to draw the frame without it.
constexpr irr::s32 kDepthPrepassNodeId = 0x7d3b;

class DepthPrepass : public irr::scene::ISceneNode {
 public:
  DepthPrepass(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* smgr);

  // Puts the node under the scene's root unless it is there: clearing the
  // scene (a game swap) takes it out.
  void attach();

  void OnRegisterSceneNode() override;
  void render() override;
  const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return m_Box; }

  // The terrain nodes drawn by the last render() (tests).
  irr::u32 getLastNodeCount() const { return m_LastNodeCount; }

 private:
  void drawDepth(irr::video::IVideoDriver* driver, irr::scene::IMeshSceneNode* node);
  // The depth program's material type, made on the first frame; -1 when
  // the driver refused it (the pre-pass then draws nothing).
  irr::s32 depthMaterial(irr::video::IVideoDriver* driver);

  irr::s32 m_DepthMaterial = 0;

  irr::core::aabbox3d<irr::f32> m_Box;
  irr::u32 m_LastNodeCount = 0;
};

}  // namespace grelk
