// The window: the GL report and extension lookup, clearing, the projection, resizing, captions.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "nuvra.h"
#include "platform/gl_lookup.h"
#include "tests/support/child.h"
#include "tests/support/window.h"

namespace {

// The GL report's own texts, CP949.
// "\nOpenGL 초기화 실행 =======" and "\nOpenGL 확장 초기화 실행 ======="
const std::string kGlHeading = "\nOpenGL \xc3\xca\xb1\xe2\xc8\xad \xbd\xc7\xc7\xe0 =======\n";
const std::string kExtensionHeading =
    "\nOpenGL \xc8\xae\xc0\xe5 \xc3\xca\xb1\xe2\xc8\xad \xbd\xc7\xc7\xe0 =======\n";
// "glBlendColor 함수 확장 중....." and "glWindowPos 함수 확장 중....."
const std::string kBlendColorLooking =
    "glBlendColor \xc7\xd4\xbc\xf6 \xc8\xae\xc0\xe5 \xc1\xdf.....";
const std::string kWindowPosLooking = "glWindowPos \xc7\xd4\xbc\xf6 \xc8\xae\xc0\xe5 \xc1\xdf.....";
// " 확장을 지원하지 않습니다. 다른 함수로 대체 됩니다." after the function's name
const std::string kNotSupported =
    " \xc8\xae\xc0\xe5\xc0\xbb \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 \xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9. "
    "\xb4\xd9\xb8\xa5 \xc7\xd4\xbc\xf6\xb7\xce \xb4\xeb\xc3\xbc \xb5\xcb\xb4\xcf\xb4\xd9.\n";
// "완료!"
const std::string kLookedUp = "\xbf\xcf\xb7\xe1!\n";

const std::string kWindowFailed = "윈도우 창 생성에 실패 했습니다.\n";

bool lists(const std::string& extensions, const std::string& name) {
  std::istringstream words(extensions);
  std::string word;
  while (words >> word)
    if (word == name) return true;
  return false;
}

// Text between "name[" and the next "]\n" of a child's standard error.
std::string field(const std::string& text, const std::string& name) {
  const size_t start = text.find(name + "[");
  if (start == std::string::npos) return "(missing)";
  const size_t from = start + name.size() + 1;
  return text.substr(from, text.find("]\n", from) - from);
}

CHILD_SCENARIO(open_window_and_tell) {
  create_system();
  open_window(800, 600, 32);
  // What the parent needs to build the expected report, on the other stream.
  std::fprintf(stderr, "version[%s]\nextensions[%s]\nblend_colour[%d]\nwindow_pos[%d]\n",
               glGetString(GL_VERSION), glGetString(GL_EXTENSIONS), ext_glBlendColorEXT != nullptr,
               ext_glWindowPos2iARB != nullptr);
  return 0;
}

struct DriverCase {
  const char* name;
  const char* max_year;  // MESA_EXTENSION_MAX_YEAR; empty: unset
  bool blend_colour;     // GL_EXT_blend_color listed
  bool window_pos;       // GL_ARB_window_pos listed
};
constexpr DriverCase kDrivers[] = {
    {"both listed", "", true, true},
    {"window position hidden", "2000", true, false},
    {"both hidden", "1994", false, false},
};

TEST(GlReport, WritesTheDriverAndTheLookupAndGoesOnWhateverIsMissing) {
  for (const DriverCase& c : kDrivers) {
    SCOPED_TRACE(c.name);
#ifdef _WIN32
    // Mesa reads its variables on the Unix side, which under Wine the environment a Windows
    // program hands its child does not reach; a Windows driver reads none of them.
    if (*c.max_year) continue;
#endif
    ChildOptions options;
    options.env = {{"MESA_EXTENSION_MAX_YEAR", c.max_year}};
    const ChildResult result = run_child("open_window_and_tell", options);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;

    const std::string extensions = field(result.err, "extensions");
    ASSERT_EQ(lists(extensions, "GL_EXT_blend_color"), c.blend_colour) << extensions;
    ASSERT_EQ(lists(extensions, "GL_ARB_window_pos"), c.window_pos) << extensions;

    const std::string expected =
        kStartupLine + kGlHeading + "OpenGL " + field(result.err, "version") + "\n\n" +
        "Extension List -------------------\n" + extensions + "\n" + kExtensionHeading +
        kBlendColorLooking + (c.blend_colour ? "" : "glBlendColorEXT" + kNotSupported) + kLookedUp +
        kWindowPosLooking + (c.window_pos ? "" : "glWindowPos2iARB" + kNotSupported) + kLookedUp;
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(field(result.err, "blend_colour"), "0") << "never set, found or not";
    EXPECT_EQ(field(result.err, "window_pos"), c.window_pos ? "1" : "0");
  }
}

CHILD_SCENARIO(open_window_at_depth_4) {
  create_system();
  open_window(800, 600, 4);
  return 0;
}

CHILD_SCENARIO(resize_refused) {
  create_system();
  open_window(800, 600, 32);
  std::fputs("opened\n", stdout);
  // SDL refuses every depth below 8, and a resize keeps the depth: the fallback is refused too.
  g_system->screen->format->BitsPerPixel = 4;
  system_resize_window(g_system, 640, 480);
  std::fputs("went on\n", stdout);
  return 0;
}

TEST(WindowFailure, HaltsWithTheMessageWhenNoModeCanBeSet) {
  const ChildResult opening = run_child("open_window_at_depth_4");
  EXPECT_EQ(opening.exit_status, 1) << opening.err;
  EXPECT_EQ(opening.out, kStartupLine + kWindowFailed) << opening.err;

  const ChildResult resizing = run_child("resize_refused");
  EXPECT_EQ(resizing.exit_status, 1);
  const size_t opened = resizing.out.find("opened\n");
  ASSERT_NE(opened, std::string::npos) << resizing.out << resizing.err;
  EXPECT_EQ(resizing.out.substr(opened), "opened\n" + kWindowFailed);
}

// Opens, resizes twice and tells on standard error what came of it.
CHILD_SCENARIO(open_and_resize_and_tell) {
  testing::internal::CaptureStdout();
  create_system();
  open_window(800, 600, 32);
  testing::internal::GetCapturedStdout();
  const bool gl = (g_system->screen->flags & SDL_OPENGL) == SDL_OPENGL;
  std::fprintf(stderr, "gl[%d]\nopened_lock[%s]\n", gl, size_lock().c_str());
  system_resize_window(g_system, 640, 480);
  system_resize_window(g_system, 700, 500);
  take_new_window_size();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Rgba corner = pixel_at(699, 499);
  std::fprintf(stderr, "size[%d x %d]\nresized_lock[%s]\ncorner[%d %d %d]\n",
               system_get_screen_width(g_system), system_get_screen_height(g_system),
               size_lock().c_str(), corner.r, corner.g, corner.b);
  return 0;
}

// sdl12-compat refuses SDL_OPENGLBLIT without non-power-of-two textures, the drivers the padded
// uploads are for; the window opens as a plain GL one there and resizes as well.
TEST(WindowOpening, OpensAResizableGlWindowOnADriverWithoutNonPowerOfTwoTextures) {
  for (const char* override : {"", "-GL_ARB_texture_non_power_of_two"}) {
    SCOPED_TRACE(override);
    ChildOptions options;
    options.env = {{"MESA_EXTENSION_OVERRIDE", override}};
    if (*override) skip_leak_check_where_blit_is_refused(options);
    const ChildResult result = run_child("open_and_resize_and_tell", options);
    ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(field(result.err, "gl"), "1");
    EXPECT_EQ(field(result.err, "opened_lock"), "");
    EXPECT_EQ(field(result.err, "size"), "700 x 500");
    EXPECT_EQ(field(result.err, "resized_lock"), "");
    EXPECT_EQ(field(result.err, "corner"), "0 255 0");
  }
}

CHILD_SCENARIO(tell_gl_scaling) {
  create_system();
  open_window(800, 600, 32);
  const char* scaling = std::getenv("SDL12COMPAT_OPENGL_SCALING");
  GLint framebuffer = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  std::fprintf(stderr, "scaling[%s]\nframebuffer[%d]\n", scaling ? scaling : "(unset)",
               framebuffer);
  return 0;
}

// sdl12-compat's scaling draws every frame into a framebuffer of its own and copies it onto the
// window at each swap; the framework turns it off unless the user chose.
TEST(WindowOpening, DrawsStraightIntoTheWindowUnlessTheUserAskedForGlScaling) {
  const ChildResult unset = run_child("tell_gl_scaling");
  ASSERT_EQ(unset.exit_status, 0) << unset.err;
  EXPECT_EQ(field(unset.err, "scaling"), "0");
  EXPECT_EQ(field(unset.err, "framebuffer"), "0") << "the window's own buffer";

  ChildOptions chosen;
  chosen.env = {{"SDL12COMPAT_OPENGL_SCALING", "1"}};
  const ChildResult kept = run_child("tell_gl_scaling", chosen);
  ASSERT_EQ(kept.exit_status, 0) << kept.err;
  EXPECT_EQ(field(kept.err, "scaling"), "1");
}

// Pixel positions as (x, y).
using Pixels = std::vector<std::pair<int, int>>;

// Pixels of the whole window that differ from `background`, row by row.
Pixels marked_pixels(Rgba background) {
  const int width = system_get_screen_width(g_system);
  const int height = system_get_screen_height(g_system);
  const std::vector<Rgba> pixels = pixels_in(0, 0, width, height);
  Pixels marked;
  for (int i = 0; i < width * height; ++i)
    if (pixels[i] != background) marked.emplace_back(i % width, i / width);
  return marked;
}

// Clears to black and fills the unit squares with these lower-left corners, in GL coordinates.
void mark_unit_squares(const Pixels& corners) {
  set_clear_colour(0, 0, 0, 0);
  clear_screen();
  glColor3ub(255, 255, 255);
  for (const auto& [x, y] : corners) glRecti(x, y, x + 1, y + 1);
}

TEST_F(WindowTest, OpensTheRequestedResizableGlWindow) {
  EXPECT_EQ(system_get_screen_width(g_system), 800);
  EXPECT_EQ(system_get_screen_height(g_system), 600);
  EXPECT_EQ(g_system->screen->flags & SDL_OPENGLBLIT, Uint32(SDL_OPENGLBLIT));
  // sdl12-compat leaves SDL_RESIZABLE out of the surface's flags: asked where the user sees it.
  EXPECT_EQ(size_lock(), "");
  EXPECT_EQ(viewport(), (std::vector<int>{0, 0, 800, 600}));

  EXPECT_EQ(ext_glBlendColorEXT, nullptr) << "the driver offers it, and it stays unused";
  ASSERT_NE(ext_glWindowPos2iARB, nullptr);
  // The driver's own function, not a stub: it moves the raster position.
  ext_glWindowPos2iARB(10, 20);
  float position[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
  EXPECT_EQ(position[0], 10.0f);
  EXPECT_EQ(position[1], 20.0f);
}

struct ClearCase {
  const char* name;
  int red, green, blue, alpha;
  Rgba shown;
};
constexpr ClearCase kClearCases[] = {
    {"yellow", 255, 255, 0, 0, rgb(255, 255, 0)},
    {"channels in their order", 10, 20, 30, 255, rgb(10, 20, 30)},
    {"half red", 128, 0, 0, 0, rgb(128, 0, 0)},
    {"256 is cut to 0", 256, 0, 0, 0, rgb(0, 0, 0)},
    {"-1 is cut to 255", 0, -1, 0, 0, rgb(0, 255, 0)},
};

TEST_F(WindowTest, ClearsTheWholeWindowToEightBitChannels) {
  for (const ClearCase& c : kClearCases) {
    SCOPED_TRACE(c.name);
    set_clear_colour(c.red, c.green, c.blue, c.alpha);
    clear_screen();
    EXPECT_EQ(marked_pixels(c.shown), Pixels{});
  }
}

TEST_F(WindowTest, ClearingLeavesTheDepthBuffer) {
  glClearDepth(0.25);
  glClear(GL_DEPTH_BUFFER_BIT);
  clear_screen();
  float depth = 0;
  glReadPixels(400, 300, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  EXPECT_NEAR(depth, 0.25f, 1e-4f);
}

TEST_F(WindowTest, ProjectionIsOnePixelPerUnitFromTheBottomLeft) {
  // GL corners against the top-left pixels they must land on.
  mark_unit_squares({{0, 0}, {799, 599}, {0, 599}, {799, 0}, {400, 300}});
  Pixels expected = {{0, 0}, {799, 0}, {400, 299}, {0, 599}, {799, 599}};
  EXPECT_EQ(marked_pixels(rgb(0, 0, 0)), expected);
}

struct ResizeCase {
  const char* name;
  uint16_t width, height;
  int shown_width, shown_height;
};
constexpr ResizeCase kResizes[] = {
    {"smaller", 640, 480, 640, 480},
    {"larger", 1024, 768, 1024, 768},
    {"odd sizes", 801, 333, 801, 333},
    {"zero keeps the size", 0, 0, 801, 333},
    {"zero width keeps the width", 0, 500, 801, 500},
    {"zero height keeps the height", 700, 0, 700, 500},
};

TEST_F(WindowTest, ResizeKeepsDepthAndFlagsAndProjectsTheNewSize) {
  const int bpp = g_system->screen->format->BitsPerPixel;
  const Uint32 flags = g_system->screen->flags;
  for (const ResizeCase& c : kResizes) {
    SCOPED_TRACE(c.name);
    system_resize_window(g_system, c.width, c.height);
    take_new_window_size();
    const int w = c.shown_width, h = c.shown_height;
    ASSERT_NE(g_system->screen, nullptr);
    EXPECT_EQ(system_get_screen_width(g_system), w);
    EXPECT_EQ(system_get_screen_height(g_system), h);
    EXPECT_EQ(g_system->screen->format->BitsPerPixel, bpp);
    EXPECT_EQ(g_system->screen->flags, flags);
    EXPECT_EQ(size_lock(), "") << "a resized window takes other sizes still";
    EXPECT_EQ(viewport(), (std::vector<int>{0, 0, w, h}));
    mark_unit_squares({{0, 0}, {w - 1, h - 1}});
    EXPECT_EQ(marked_pixels(rgb(0, 0, 0)), (Pixels{{w - 1, 0}, {0, h - 1}}));
  }
}

std::pair<std::string, std::string> caption() {
  char* title = nullptr;
  char* icon = nullptr;
  SDL_WM_GetCaption(&title, &icon);
  return {title ? title : "(none)", icon ? icon : "(none)"};
}

TEST_F(WindowTest, CaptionsSetTitleAndIconTitle) {
  set_caption("Nuvra 창");
  EXPECT_EQ(caption(), std::make_pair(std::string("Nuvra 창"), std::string("Nuvra 창")));

  stop_frame_rate_tick();
  for (int i = 0; i < 57; ++i) system_count_frame(g_system);
  fps_timer_tick(1000, g_system);
  show_fps_in_caption();
  EXPECT_EQ(caption(), std::make_pair(std::string("57 / 60 fps"), std::string("57 / 60 fps")));

  // The caption shows the text of the moment it was set, not later ticks.
  fps_timer_tick(1000, g_system);
  EXPECT_EQ(caption().first, "57 / 60 fps");
  show_fps_in_caption();
  EXPECT_EQ(caption().first, "0 / 60 fps");
}

TEST_F(WindowTest, ExtensionLookupMatchesWholeListedNamesOnly) {
  std::istringstream words(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
  std::vector<std::string> listed{std::istream_iterator<std::string>(words), {}};
  ASSERT_GE(listed.size(), 2u);
  void* const blend_colour = SDL_GL_GetProcAddress("glBlendColorEXT");

  const struct {
    std::string extension;
    bool found;
  } cases[] = {
      {"GL_EXT_blend_color", true},
      {listed.front(), true},
      {listed.back(), true},
      {"GL_EXT_blend", false},       // the start of listed names
      {"EXT_blend_color", false},    // the end of one
      {"GL_NUVRA_unheard_of", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(gl_lookup("glBlendColorEXT", c.extension.c_str()), c.found ? blend_colour : nullptr);
  }
  EXPECT_EQ(gl_lookup("glWindowPos2iARB", "GL_ARB_window_pos"),
            SDL_GL_GetProcAddress("glWindowPos2iARB"));
}

}  // namespace
