// The rendering path chosen from the machine's facts.

#include "runtime/webkit/render_path.h"

#include <string>

#include <glib.h>

#include "gtest/gtest.h"

namespace wk {
namespace {

// Both sides are plain values, so a row describes a machine without needing its hardware.
struct RenderPathCase {
  std::string name;
  MachineFacts facts;
  RenderPath expected;
};

// A machine with a render node. display_direct_rendering keeps its default, which must be true:
// the GpuKeepsGl row expects the GPU path from these facts, and the row that sets it to false
// expects software.
MachineFacts Gpu(std::string driver = "i915") {
  MachineFacts facts;
  facts.has_render_node = true;
  facts.render_driver = std::move(driver);
  return facts;
}

// Takes the facts by value, so `change` edits a copy and a row can state just what differs from
// its base machine.
template <typename Change>
MachineFacts With(MachineFacts facts, Change change) {
  change(facts);
  return facts;
}

// The path with each field at its default, expected wherever GL is kept.
constexpr RenderPath kGpu{};
// The fields are positional. In the software rows below the first stays true; the second turns
// false when the user set the GSK renderer, the third when the user set WebKit's compositing, and
// the fourth in either case.
constexpr RenderPath kSoftware{true, true, true, true};

class RenderPathTest : public testing::TestWithParam<RenderPathCase> {};

TEST_P(RenderPathTest, ChoosesFromTheMachine) {
  EXPECT_EQ(ChooseRenderPath(GetParam().facts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    RenderPathTest,
    testing::Values(
        RenderPathCase{"GpuKeepsGl", Gpu(), kGpu},
        RenderPathCase{"UnknownDriverOfARenderNodeKeepsGl", Gpu(""), kGpu},
        RenderPathCase{"NoRenderNodeDrawsInSoftware", MachineFacts(),
                       kSoftware},
        RenderPathCase{"VirtualGemNodeDrawsInSoftware", Gpu("vgem"), kSoftware},
        RenderPathCase{
            "SoftwareGlAskedDrawsInSoftware",
            With(Gpu(), [](auto& f) { f.gl_forced_software = true; }),
            kSoftware},
        RenderPathCase{
            "XServerWithoutDirectRenderingDrawsInSoftware",
            With(Gpu(), [](auto& f) { f.display_direct_rendering = false; }),
            kSoftware},
        RenderPathCase{
            "RendererSetByTheUserStays",
            With(MachineFacts(), [](auto& f) { f.gsk_renderer_set = true; }),
            RenderPath{true, false, true, false}},
        RenderPathCase{"CompositingSetByTheUserStays",
                       With(MachineFacts(),
                            [](auto& f) { f.webkit_compositing_set = true; }),
                       RenderPath{true, true, false, false}},
        RenderPathCase{"UserSettingsOnAGpuChangeNothing",
                       With(Gpu(),
                            [](auto& f) {
                              // With a usable GPU these two facts alter nothing; they matter once
                              // software drawing is chosen.
                              f.gsk_renderer_set = true;
                              f.webkit_compositing_set = true;
                            }),
                       kGpu}),
    [](const testing::TestParamInfo<RenderPathCase>& info) {
      return info.param.name;
    });

// What the environment says, read as facts; without a display to ask, the
// display counts as rendering directly.
struct EnvironmentCase {
  std::string name;
  // Null, together with `value`, for the row that sets nothing.
  const char* variable;
  const char* value;
  bool gl_forced_software;
  bool gsk_renderer_set;
  bool webkit_compositing_set;
};

// Gives each row the same starting environment. Environment variables belong to the whole process,
// so one row's setting would otherwise reach the next.
class MachineFactsTest : public testing::TestWithParam<EnvironmentCase> {
 protected:
  // A variable that a row sets must be listed here, or it stays set for the tests that follow.
  static constexpr const char* kVariables[] = {
      "LIBGL_ALWAYS_SOFTWARE",
      "GALLIUM_DRIVER",
      "GSK_RENDERER",
      "WEBKIT_DISABLE_COMPOSITING_MODE",
      "WEBKIT_FORCE_COMPOSITING_MODE",
      "GDK_BACKEND"};

  void SetUp() override {
    for (const char* variable : kVariables)
      g_unsetenv(variable);
    // Set after the loop, which clears GDK_BACKEND too. Under this value the test expects direct
    // rendering in each row, whatever display the machine running it has.
    g_setenv("GDK_BACKEND", "wayland", TRUE);
  }
  // Clears what the row set; GDK_BACKEND stays at "wayland" afterwards.
  void TearDown() override { SetUp(); }
};

TEST_P(MachineFactsTest, ReadsTheEnvironment) {
  const EnvironmentCase& c = GetParam();
  // The environment must be complete before ReadMachineFacts runs, since the facts are read from
  // it.
  if (c.variable)
    g_setenv(c.variable, c.value, TRUE);
  const MachineFacts facts = ReadMachineFacts();
  EXPECT_EQ(facts.gl_forced_software, c.gl_forced_software);
  EXPECT_EQ(facts.gsk_renderer_set, c.gsk_renderer_set);
  EXPECT_EQ(facts.webkit_compositing_set, c.webkit_compositing_set);
  EXPECT_TRUE(facts.display_direct_rendering);
}

// The value counts as well as the name: LIBGL_ALWAYS_SOFTWARE set to "0" or "false" does not force
// software, and GALLIUM_DRIVER does so for "llvmpipe" but not for "radeonsi". For compositing, the
// variable that disables it and the one that forces it both count as the user's choice.
INSTANTIATE_TEST_SUITE_P(
    Table,
    MachineFactsTest,
    testing::Values(
        EnvironmentCase{"Nothing", nullptr, nullptr, false, false, false},
        EnvironmentCase{"SoftwareGl", "LIBGL_ALWAYS_SOFTWARE", "1", true, false,
                        false},
        EnvironmentCase{"SoftwareGlOff", "LIBGL_ALWAYS_SOFTWARE", "0", false,
                        false, false},
        EnvironmentCase{"SoftwareGlFalse", "LIBGL_ALWAYS_SOFTWARE", "false",
                        false, false, false},
        EnvironmentCase{"Llvmpipe", "GALLIUM_DRIVER", "llvmpipe", true, false,
                        false},
        EnvironmentCase{"HardwareGallium", "GALLIUM_DRIVER", "radeonsi", false,
                        false, false},
        EnvironmentCase{"Renderer", "GSK_RENDERER", "gl", false, true, false},
        EnvironmentCase{"CompositingOff", "WEBKIT_DISABLE_COMPOSITING_MODE",
                        "1", false, false, true},
        EnvironmentCase{"CompositingForced", "WEBKIT_FORCE_COMPOSITING_MODE",
                        "1", false, false, true}),
    [](const testing::TestParamInfo<EnvironmentCase>& info) {
      return info.param.name;
    });

}  // namespace
}  // namespace wk
