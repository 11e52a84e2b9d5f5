// What the shader constant callbacks hand to the engine, recorded by a fake
// set of renderer services over the null driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/rendering/ShaderCallbacks.h"
#include "framework/rendering/ShaderMaterialFactory.h"
#include "LogCapture.h"

namespace {

using framework::irrlicht::ShaderCallback;
using framework::irrlicht::ShaderMaterialFactory_Impl;
using framework::irrlicht::ShaderTerrainCallback;

// Takes the place of the engine's renderer services and keeps each named constant a callback
// sends, so a test can call OnSetConstants directly and look at the result. Floats and integers go
// into separate maps, because the type a constant was sent with matters. Vertex and pixel
// constants share these maps, so a name sent to both keeps the later value.
class RecordingServices : public irr::video::IMaterialRendererServices {
 public:
  explicit RecordingServices(irr::video::IVideoDriver* driver) : m_Driver(driver) {}
  void setBasicRenderStates(const irr::video::SMaterial&, const irr::video::SMaterial&, bool) override {}
  bool setVertexShaderConstant(const irr::c8* name, const irr::f32* v, int count) override {
    return record(name, v, count);
  }
  bool setVertexShaderConstant(const irr::c8*, const bool*, int) override { return false; }
  bool setVertexShaderConstant(const irr::c8* name, const irr::s32* v, int count) override {
    // Copies the values, since the pointer belongs to the caller and need not stay valid after the
    // call.
    ints[name] = std::vector<int>(v, v + count);
    return true;
  }
  void setVertexShaderConstant(const irr::f32*, irr::s32, irr::s32) override {}
  bool setPixelShaderConstant(const irr::c8* name, const irr::f32* v, int count) override {
    return record(name, v, count);
  }
  bool setPixelShaderConstant(const irr::c8*, const bool*, int) override { return false; }
  bool setPixelShaderConstant(const irr::c8* name, const irr::s32* v, int count) override {
    ints[name] = std::vector<int>(v, v + count);
    return true;
  }
  void setPixelShaderConstant(const irr::f32*, irr::s32, irr::s32) override {}
  irr::video::IVideoDriver* getVideoDriver() override { return m_Driver; }

  // Reading a missing name with [] gives an empty vector and also adds the name. An expected value
  // then fails to match without a crash, but a test that a name was not sent has to use count().
  std::map<std::string, std::vector<float>> floats;
  std::map<std::string, std::vector<int>> ints;

 private:
  bool record(const char* name, const irr::f32* v, int count) {
    floats[name] = std::vector<float>(v, v + count);
    return true;
  }
  irr::video::IVideoDriver* m_Driver;
};

// The device is created with the fixture object, before SetUp runs. A null device fails the
// assertion there and the test body is skipped, but TearDown still runs and therefore checks the
// pointer before dropping it.
struct NullDevice : ::testing::Test {
  void SetUp() override { ASSERT_NE(device, nullptr); }
  void TearDown() override {
    if (device) device->drop();
  }
  irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
};

TEST_F(NullDevice, SamplersAreSentAsIntegerUnitsAndTheDayFactorStaysInRange) {
  RecordingServices services(device->getVideoDriver());
  // The callback is reference counted and starts with one reference held by the test, so it is
  // released with drop() at the end and not with delete.
  auto* callback = new ShaderCallback(device);
  callback->OnSetConstants(&services, 0);
  for (int unit = 0; unit < 4; ++unit) {
    const std::string name = "myTexture" + std::to_string(unit);
    ASSERT_EQ(services.ints.count(name), 1u) << name;
    EXPECT_EQ(services.ints[name], std::vector<int>{unit});
    EXPECT_EQ(services.floats.count(name), 0u) << "a sampler given as float is refused by GLSL";
  }
  EXPECT_EQ(services.floats["ambientLightEnabled"], std::vector<float>{1.0f});
  // The size is asserted first because the two range checks below index the first element.
  ASSERT_EQ(services.floats["dayFactor"].size(), 1u);
  EXPECT_GE(services.floats["dayFactor"][0], 0.2f);
  EXPECT_LE(services.floats["dayFactor"][0], 1.0f);
  // Compared exactly, so the value sent has to be the one getTime() reports afterwards, not a
  // separate reading of the clock.
  EXPECT_EQ(services.floats["time"], std::vector<float>{callback->getTime()});
  callback->drop();
}

TEST_F(NullDevice, RangeTerrainMaterialSendsItsRangesAndNoUnsetScales) {
  RecordingServices services(device->getVideoDriver());
  auto* callback = new ShaderTerrainCallback(device);
  // The order is top, bottom, level top, level bottom. The first two differ, so exchanging them
  // would show in the checks below.
  callback->setRanges(-2.0f, -1000.0f, 0.0f, 0.0f);
  callback->OnSetConstants(&services, 0);
  EXPECT_EQ(services.floats["topRange"], std::vector<float>{-2.0f});
  EXPECT_EQ(services.floats["bottomRange"], std::vector<float>{-1000.0f});
  EXPECT_EQ(services.floats["levelTop"], std::vector<float>{0.0f});
  EXPECT_EQ(services.floats["levelBottom"], std::vector<float>{0.0f});
  // A 4 by 4 matrix, sent as 16 floats in one constant.
  EXPECT_EQ(services.floats["mTransWorld"].size(), 16u);
  // A scale that was never set must not be sent at all, not even as zero.
  EXPECT_EQ(services.floats.count("scale0"), 0u) << "scales were never given";
  // The terrain callback still sends the sampler units besides its own constants, and sends them
  // as integers.
  EXPECT_EQ(services.ints["myTexture3"], std::vector<int>{3});
  callback->drop();
}

TEST_F(NullDevice, ScaledTerrainMaterialSendsItsScalesAndDefinedRanges) {
  RecordingServices services(device->getVideoDriver());
  auto* callback = new ShaderTerrainCallback(device);
  // The four values go to scale0 up to scale3 in order. All are powers of two, which a float holds
  // exactly, so comparing with == is sound.
  callback->setScales(0.125f, 0.25f, 0.5f, 1.0f);
  callback->OnSetConstants(&services, 0);
  EXPECT_EQ(services.floats["scale0"], std::vector<float>{0.125f});
  EXPECT_EQ(services.floats["scale3"], std::vector<float>{1.0f});
  // Ranges keep the material defaults rather than whatever memory held.
  EXPECT_EQ(services.floats["topRange"], std::vector<float>{1000.0f});
  // No range was set here, so these are the starting values of the callback. They differ from the
  // ranges of the test before.
  EXPECT_EQ(services.floats["levelBottom"], std::vector<float>{-2.0f});
  callback->drop();
}

TEST(ShaderMaterialFactory, OnlyTheExactNameCloudsDrawsOverAlphaTest) {
  using irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
  using irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
  // Only this name gets the alpha test type. The names below differ from it by a capital, a
  // trailing space or a missing letter, so a comparison that ignores case, trims or matches a
  // prefix would be caught.
  EXPECT_EQ(ShaderMaterialFactory_Impl::transparentBaseFor("clouds"), EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
  for (const char* other : {"Clouds", "clouds ", "cloud", "multi_texture"})
    EXPECT_EQ(ShaderMaterialFactory_Impl::transparentBaseFor(other), EMT_TRANSPARENT_ALPHA_CHANNEL) << other;
}

TEST_F(NullDevice, WithoutGpuServicesEveryBuildAnswersZero) {
  // The null driver refuses every program.
  ShaderMaterialFactory_Impl factory(device, nullptr);
  EXPECT_EQ(factory.createShaderMaterial("fire"), 0);
  EXPECT_EQ(factory.createVerticalTextureMaterial(), 0);
  // The terrain build takes its four ranges by pointer, so they need to be variables that live
  // through the call.
  const float top = 1, bottom = 0, levelTop = 0, levelBottom = 0;
  EXPECT_EQ(factory.createTerrainShaderMaterial("shader_terrain", &top, &bottom, &levelTop, &levelBottom), 0);
}

// A material whose program the driver refuses is asked for again on every
// use (every frame, for a chunk mesh): the error is said once per shader.
TEST_F(NullDevice, ARefusedShaderIsReportedOncePerName) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that share a working directory from writing and removing each
  // other's files.
  const std::string first = "refused_once_" + std::to_string(::getpid());
  // The second name begins with the first. The log patterns below therefore end in a space:
  // without it, the pattern for the first name would also match the line for the second.
  const std::string second = first + "_b";
  // The shaders folder is relative to the working directory, where the factory looks for it as
  // well. Both shaders get real sources, so it is the driver that refuses them and not a missing
  // file.
  fs::create_directories("shaders");
  for (const std::string& name : {first, second}) {
    std::ofstream("shaders/" + name + ".vert") << "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
    std::ofstream("shaders/" + name + ".frag") << "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n";
  }
  ShaderMaterialFactory_Impl factory(device, nullptr);
  tarvok_test::LogCapture log;
  // Three rounds of three builds give nine refusals. Each must answer 0, but only the first for
  // each name may write an error, which leaves three lines in all.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(factory.createShaderMaterial(first), 0);
    EXPECT_EQ(factory.createTransparentShaderMaterial(second), 0);
    EXPECT_EQ(factory.createVerticalTextureMaterial(), 0);
  }
  EXPECT_EQ(log.count({"[error] Could not build shader material: " + first + " "}), 1u);
  EXPECT_EQ(log.count({"[error] Could not build shader material: " + second + " "}), 1u);
  EXPECT_EQ(log.count({"[error] Could not build shader material: vertical_texture"}), 1u);
  // Leaves out the shader name, so an error under some unexpected name would be counted too.
  EXPECT_EQ(log.count({"Could not build shader material"}), 3u);
  // Also clears the _opt variants next to the sources written above. Removing a file that does not
  // exist is no error, so the loop need not know which ones were made.
  for (const std::string& name : {first, second})
    for (const char* suffix : {".vert", ".frag", "_opt.vert", "_opt.frag"}) fs::remove("shaders/" + name + suffix);
}

}  // namespace
