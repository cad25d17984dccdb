// The drawing pass: fills, images, outlines, looks, blending, visibility and order, read back
// from the back buffer of a real window before it is swapped.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "nuvra.h"
#include "platform/gl_lookup.h"
#include "tests/support/renderers.h"
#include "tests/support/window.h"

namespace {

constexpr Rgba kClear = rgb(40, 80, 120);
constexpr Rgba kRed = rgb(255, 0, 0);
constexpr Rgba kGreen = rgb(0, 255, 0);
constexpr Rgba kBlue = rgb(0, 0, 255);
constexpr Rgba kWhite = rgb(255, 255, 255);
constexpr Rgba kBlack = rgb(0, 0, 0);
constexpr Rgba kYellow = rgb(255, 255, 0);

constexpr uint32_t packed(Rgba colour) { return pack_colour(colour.r, colour.g, colour.b); }

// Source-alpha blending of `top` with alpha `alpha` over `under`.
constexpr uint8_t mix(uint8_t top, uint8_t under, int alpha) {
  return uint8_t((top * alpha + under * (255 - alpha) + 127) / 255);
}
constexpr Rgba blend(Rgba top, int alpha, Rgba under) {
  return rgb(mix(top.r, under.r, alpha), mix(top.g, under.g, alpha), mix(top.b, under.b, alpha));
}

// Images are 8 x 8 RGBA, whose rows need no padding; texel(x, y) counts from the top-left.
using Texel = std::function<Rgba(uint32_t x, uint32_t y)>;
constexpr uint32_t kSide = 8;

std::vector<uint8_t> texels_of(const Texel& texel) {
  std::vector<uint8_t> bytes;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const Rgba c = texel(x, y);
      bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    }
  return bytes;
}

Texel uniform(Rgba colour) {
  return [colour](uint32_t, uint32_t) { return colour; };
}

void give_panel_image(int32_t id, const Texel& texel) {
  const std::vector<uint8_t> bytes = texels_of(texel);
  const ImageData image{kSide, kSide, 32, bytes.data()};
  objects_upload_panel_image(&g_system->objects, id, &image);
}

void give_button_images(int32_t id, Rgba normal, Rgba hover, Rgba pressed) {
  const std::vector<uint8_t> bytes[3] = {texels_of(uniform(normal)), texels_of(uniform(hover)),
                                         texels_of(uniform(pressed))};
  const ImageData images[3] = {{kSide, kSide, 32, bytes[0].data()},
                               {kSide, kSide, 32, bytes[1].data()},
                               {kSide, kSide, 32, bytes[2].data()}};
  objects_upload_button_images(&g_system->objects, id, &images[0], &images[1], &images[2]);
}

ObjectNode& node(int32_t id) { return *objects_find(&g_system->objects, id); }

// A button with the same colour in every state.
int32_t plain_button(int x, int y, int w, int h, Rgba colour) {
  const int32_t id = create_button(x, y, w, h);
  set_state_colours(id, packed(colour), packed(colour), packed(colour));
  return id;
}

int32_t filled(int32_t id, Rgba colour) {
  set_fill_colour(id, packed(colour));
  return id;
}

// The pass under test.
void (*render_pass)(ObjectManager*) = objects_render;

void draw() {
  clear_screen();
  render_pass(&g_system->objects);
}

bool near(Rgba seen, Rgba wanted, int tolerance) {
  return std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
         std::abs(seen.b - wanted.b) <= tolerance;
}

class RenderBase : public WindowTest {
 protected:
  void use(const Renderer& renderer) {
    WindowTest::SetUp();
    set_clear_colour(kClear.r, kClear.g, kClear.b, 0);
    render_pass = renderer.render;
  }
};

// Every test runs with both passes.
class Render : public RenderBase, public testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override { use(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Render, Render, testing::ValuesIn(kRenderers), renderer_name);

struct Probe {
  int x, y;  // top-left window coordinates
  Rgba colour;
  int tolerance = 0;
};

struct Scene {
  const char* name;
  void (*build)();
  std::vector<Probe> probes;
};

const Scene kScenes[] = {
    {"Empty", [] {}, {{0, 0, kClear}, {400, 300, kClear}, {799, 599, kClear}}},
    // Red is the low byte; the top byte is not used.
    {"PackedColours",
     [] {
       set_fill_colour(create_label(10, 10, 50, 50), 0x0000FF);
       set_fill_colour(create_panel(70, 10, 50, 50), 0x00FF00);
       set_fill_colour(create_list(130, 10, 50, 50), 0xFF0000);
       set_state_colours(create_button(190, 10, 50, 50), 0x563412, 0, 0);
       set_fill_colour(create_label(250, 10, 50, 50), 0xFF0000FF);
       create_label(310, 10, 50, 50);
     },
     {{35, 35, kRed},
      {95, 35, kGreen},
      {155, 35, kBlue},
      {215, 35, rgb(0x12, 0x34, 0x56)},
      {275, 35, kRed},
      {335, 35, kBlack}}},
    // Rows 110 to 359 and columns 100 to 149, whatever GL counts from the bottom.
    {"EdgesInWindowRows",
     [] { filled(create_label(100, 110, 50, 250), kRed); },
     {{120, 109, kClear},
      {120, 110, kRed},
      {120, 359, kRed},
      {120, 360, kClear},
      {99, 200, kClear},
      {100, 200, kRed},
      {149, 200, kRed},
      {150, 200, kClear}}},
    // Children of every kind at their parent's corner (100, 50) plus their own.
    {"ChildrenAtTheirParentsOffset",
     [] {
       const int32_t parent = filled(create_panel(100, 50, 500, 300), kWhite);
       attach_child(parent, filled(create_label(10, 20, 30, 30), kRed));
       attach_child(parent, plain_button(50, 20, 30, 30, kGreen));
       attach_child(parent, filled(create_list(90, 20, 30, 30), kBlue));
       attach_child(parent, filled(create_panel(130, 20, 30, 30), kYellow));
       const int32_t image_panel = create_panel(170, 20, 30, 30);
       give_panel_image(image_panel, uniform(kRed));
       attach_child(parent, image_panel);
       const int32_t image_button = create_button(210, 20, 30, 30);
       give_button_images(image_button, kGreen, kGreen, kGreen);
       attach_child(parent, image_button);
       const int32_t outlined = plain_button(250, 20, 60, 40, kWhite);
       set_state_borders(outlined, 3, 3, 3);
       attach_child(parent, outlined);
     },
     {{125, 85, kRed},
      {165, 85, kGreen},
      {205, 85, kBlue},
      {245, 85, kYellow},
      {285, 85, kRed},
      {325, 85, kGreen},
      // The outline's left edge lies on x = 350, its top on row 70.
      {350, 90, kBlack},
      {380, 70, kBlack},
      {380, 90, kWhite},
      // Nothing at the children's own coordinates.
      {25, 35, kClear},
      {65, 35, kClear},
      {265, 35, kClear}}},
    // Left half red, right half blue; top half with green on the left, bottom half white.
    {"ImageNotMirrored",
     [] {
       give_panel_image(create_panel(100, 100, 200, 200), [](uint32_t x, uint32_t y) {
         return y < 4 ? (x < 4 ? kRed : kBlue) : (x < 4 ? kGreen : kWhite);
       });
     },
     {{120, 120, kRed}, {280, 120, kBlue}, {120, 280, kGreen}, {280, 280, kWhite}}},
    // Columns 0-2 red, 3-5 green, 6-7 blue in rows 0-3; rows 4-7 white. With 0.75 x 0.5 of the
    // texture in use, no blue and no white shows.
    {"PaddedTextureShowsItsImageOnly",
     [] {
       const int32_t id = create_panel(100, 100, 240, 100);
       give_panel_image(id, [](uint32_t x, uint32_t y) {
         return y >= 4 ? kWhite : x < 3 ? kRed : x < 6 ? kGreen : kBlue;
       });
       node(id).tex_scaled = 1;
       node(id).tex_u = 0.75f;
       node(id).tex_v = 0.5f;
     },
     {{130, 120, kRed}, {310, 120, kGreen}, {310, 180, kGreen}, {130, 180, kRed}}},
    {"UnpaddedTextureShowsItWhole",
     [] {
       give_panel_image(create_panel(100, 100, 240, 100), [](uint32_t x, uint32_t y) {
         return y >= 4 ? kWhite : x < 3 ? kRed : x < 6 ? kGreen : kBlue;
       });
     },
     {{130, 120, kRed}, {310, 120, kBlue}, {310, 180, kWhite}}},
    // 8-bit alpha 230 and above passes the alpha test, translucent or not.
    {"AlphaTest",
     [] {
       give_panel_image(create_panel(100, 100, 80, 80), uniform({255, 0, 0, 229}));
       give_panel_image(create_panel(200, 100, 80, 80), uniform({255, 0, 0, 230}));
       const int32_t faint = create_panel(300, 100, 80, 80);
       give_panel_image(faint, uniform({255, 0, 0, 229}));
       set_translucent(faint, 1);
     },
     {{140, 140, kClear}, {240, 140, kRed}, {340, 140, kClear}}},
    // Without a constant blend colour an image is blended by its texels' alpha, not the object's.
    {"TranslucentImageByItsOwnAlpha",
     [] {
       const int32_t panel = create_panel(100, 100, 80, 80);
       give_panel_image(panel, uniform({255, 0, 0, 240}));
       set_translucent(panel, 1);
       set_panel_alpha(panel, 10);
       const int32_t button = create_button(200, 100, 80, 80);
       give_button_images(button, {0, 255, 0, 240}, kBlack, kBlack);
       set_translucent(button, 1);
       set_state_alphas(button, 10, 10, 10);
     },
     {{140, 140, blend(kRed, 240, kClear), 2}, {240, 140, blend(kGreen, 240, kClear), 2}}},
    // An untextured face blends by its own alpha only when translucent.
    {"TranslucentFills",
     [] {
       const int32_t panel = filled(create_panel(100, 100, 80, 80), kRed);
       set_panel_alpha(panel, 128);
       set_translucent(panel, 1);
       set_panel_alpha(filled(create_panel(200, 100, 80, 80), kRed), 128);
       const int32_t button = plain_button(300, 100, 80, 80, kGreen);
       set_state_alphas(button, 128, 0, 0);
       set_translucent(button, 1);
       set_state_alphas(plain_button(400, 100, 80, 80, kGreen), 128, 0, 0);
     },
     {{140, 140, blend(kRed, 128, kClear), 2},
      {240, 140, kRed},
      {340, 140, blend(kGreen, 128, kClear), 2},
      {440, 140, kGreen}}},
    {"HiddenObjectsAndTheirChildren",
     [] {
       hide_object(filled(create_label(100, 100, 50, 50), kRed));
       const int32_t hidden_parent = filled(create_panel(200, 100, 100, 100), kRed);
       attach_child(hidden_parent, filled(create_label(10, 10, 30, 30), kGreen));
       set_visible(hidden_parent, 0);
       const int32_t parent = filled(create_panel(400, 100, 100, 100), kRed);
       const int32_t child = filled(create_label(10, 10, 30, 30), kGreen);
       attach_child(parent, child);
       set_visible(child, 0);
       const int32_t shown_again = filled(create_label(600, 100, 50, 50), kBlue);
       hide_object(shown_again);
       show_object(shown_again);
     },
     {{125, 125, kClear},
      {225, 125, kClear},
      {250, 150, kClear},
      {425, 125, kRed},
      {470, 170, kRed},
      {625, 125, kBlue}}},
    {"OtherKindsDrawOnlyTheirChildren",
     [] {
       const int32_t odd = objects_create(&g_system->objects, 7, 100, 100, 200, 200);
       attach_child(odd, filled(create_label(10, 10, 50, 50), kRed));
     },
     {{135, 135, kRed}, {250, 250, kClear}, {105, 105, kClear}}},
    // A child covers its parent, and the parent's next top-level sibling covers both.
    {"TreeOrder",
     [] {
       const int32_t parent = filled(create_panel(100, 100, 200, 200), kRed);
       attach_child(parent, filled(create_label(50, 50, 100, 100), kGreen));
       filled(create_panel(200, 200, 200, 200), kBlue);
     },
     {{120, 120, kRed}, {170, 170, kGreen}, {220, 220, kBlue}, {280, 280, kBlue}}},
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class Scenes : public RenderBase,
               public testing::WithParamInterface<std::tuple<Scene, Renderer>> {
 protected:
  void SetUp() override { use(std::get<1>(GetParam())); }
};

TEST_P(Scenes, DrawWhatTheProbesExpect) {
  const Scene& scene = std::get<0>(GetParam());
  scene.build();
  draw();
  for (const Probe& probe : scene.probes) {
    SCOPED_TRACE("at " + std::to_string(probe.x) + ", " + std::to_string(probe.y));
    const Rgba seen = pixel_at(probe.x, probe.y);
    EXPECT_TRUE(near(seen, probe.colour, probe.tolerance))
        << testing::PrintToString(seen) << " instead of " << testing::PrintToString(probe.colour);
  }
}

INSTANTIATE_TEST_SUITE_P(Render, Scenes,
                         testing::Combine(testing::ValuesIn(kScenes), testing::ValuesIn(kRenderers)),
                         case_and_renderer_name<Scene>);

// The bottom and top edges of the red in column x, as GL counts rows: from the window's bottom.
std::vector<int> red_edges_in_column(int x) {
  const int height = system_get_screen_height(g_system);
  const std::vector<Rgba> column = pixels_in(x, 0, 1, height);
  int bottom = -1, top = -1;
  for (int row = 0; row < height; ++row) {
    if (column[size_t(height - 1 - row)] != kRed) continue;
    if (bottom < 0) bottom = row;
    top = row + 1;
  }
  return {bottom, top};
}

// An object at y = 110, 250 high: GL rows 240 to 490 in a window 600 high, 340 to 590 once it is
// 700 high, so it stays at the same distance from the top.
TEST_P(Render, FlipsAgainstTheCurrentHeight) {
  filled(create_label(100, 110, 50, 250), kRed);
  draw();
  EXPECT_EQ(red_edges_in_column(120), (std::vector<int>{240, 490}));

  system_resize_window(g_system, 800, 700);
  take_new_window_size();
  ASSERT_EQ(system_get_screen_height(g_system), 700);
  draw();
  EXPECT_EQ(red_edges_in_column(120), (std::vector<int>{340, 590}));
  EXPECT_EQ(pixel_at(120, 110), kRed);
  EXPECT_EQ(pixel_at(120, 109), kClear);
}

// How many black pixels lie across each edge of a white 200 x 100 button at (100, 100): left,
// right, top, bottom, each counted in a 13-pixel run through the middle of the edge.
std::vector<int> outline_thickness() {
  const auto black_in = [](int x, int y, int w, int h) {
    int count = 0;
    for (const Rgba& pixel : pixels_in(x, y, w, h)) count += pixel == kBlack;
    return count;
  };
  return {black_in(94, 150, 13, 1), black_in(294, 150, 13, 1), black_in(200, 94, 1, 13),
          black_in(200, 194, 1, 13)};
}

// Line width 1 and filled polygons on both faces, as GL starts.
void expect_lines_as_at_start() {
  GLfloat line_width = 0;
  glGetFloatv(GL_LINE_WIDTH, &line_width);
  EXPECT_EQ(line_width, 1.0f);
  GLint polygon_mode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, polygon_mode);
  EXPECT_EQ(polygon_mode[0], GL_FILL);
  EXPECT_EQ(polygon_mode[1], GL_FILL);
}

TEST_P(Render, OutlinesAreCentredOnTheEdgesAndLeaveLinesAsTheyWere) {
  struct Case {
    uint8_t border;
    int thickness;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE("border " + std::to_string(c.border));
    const int32_t id = plain_button(100, 100, 200, 100, kWhite);
    set_state_borders(id, c.border, c.border, c.border);
    draw();
    EXPECT_EQ(outline_thickness(), std::vector<int>(4, c.thickness));
    // Only the edges: the inside keeps its fill.
    EXPECT_EQ(pixel_at(200, 150), kWhite);
    // A wide line lies half outside the object.
    if (c.border == 3) {
      EXPECT_EQ(pixel_at(99, 150), kBlack);
    }
    expect_lines_as_at_start();
    remove_object(id);
  }
}

// A motion, or a left button going down or up, at (x, y).
void pointer(uint8_t type, int x, int y) {
  if (type == SDL_MOUSEMOTION)
    objects_handle_motion(&g_system->objects, uint16_t(x), uint16_t(y));
  else
    objects_handle_button(&g_system->objects, uint16_t(x), uint16_t(y), SDL_BUTTON_LEFT, type);
}

// The pointer moves a button through its states; each frame shows the look of the state it is in.
TEST_P(Render, ButtonsShowTheLookOfTheirState) {
  const int32_t plain = create_button(100, 100, 100, 100);
  set_state_colours(plain, packed(kRed), packed(kGreen), packed(kBlue));
  set_state_borders(plain, 0, 0, 3);
  set_state_alphas(plain, 255, 255, 128);
  set_translucent(plain, 1);
  const int32_t imaged = create_button(300, 100, 100, 100);
  give_button_images(imaged, kYellow, kWhite, kBlack);
  struct Step {
    const char* name;
    void (*move)();
    Rgba plain, plain_edge, imaged;
  };
  const Step steps[] = {
      {"normal", [] {}, kRed, kRed, kYellow},
      {"hover", [] { pointer(SDL_MOUSEMOTION, 150, 150); }, kGreen, kGreen, kYellow},
      {"hover the other", [] { pointer(SDL_MOUSEMOTION, 350, 150); }, kRed, kRed, kWhite},
      {"pressed",
       [] {
         pointer(SDL_MOUSEBUTTONDOWN, 150, 150);
         pointer(SDL_MOUSEBUTTONDOWN, 350, 150);
       },
       blend(kBlue, 128, kClear), kBlack, kBlack},
      {"normal again",
       [] {
         pointer(SDL_MOUSEBUTTONUP, 150, 150);
         pointer(SDL_MOUSEBUTTONUP, 350, 150);
         pointer(SDL_MOUSEMOTION, 600, 500);
       },
       kRed, kRed, kYellow},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.move();
    draw();
    EXPECT_TRUE(near(pixel_at(150, 150), step.plain, 2))
        << testing::PrintToString(pixel_at(150, 150));
    EXPECT_EQ(pixel_at(100, 150), step.plain_edge);
    EXPECT_EQ(pixel_at(350, 150), step.imaged);
  }
}

// A child whose corner, parent's plus its own, passes 65535 is drawn where the sum lies, out of the
// window, and the pointer finds it there too: at the wrapped place neither shows it.
TEST_P(Render, AChildBeyondSixteenBitsIsNeitherDrawnNorHitWhereItsCornerWraps) {
  struct Case {
    const char* name;
    int parent_x, parent_y, child_x, child_y;
    bool there;  // the child lies at (464, 464)
  };
  const Case cases[] = {
      {"x wraps", 65000, 0, 1000, 464, false},
      {"y wraps", 0, 65000, 464, 1000, false},
      {"in the window", 300, 400, 164, 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t parent = create_panel(c.parent_x, c.parent_y, 10, 10);
    const int32_t child = create_button(c.child_x, c.child_y, 100, 50);
    set_state_colours(child, packed(kRed), packed(kGreen), packed(kBlue));
    attach_child(parent, child);
    draw();
    EXPECT_EQ(pixel_at(500, 480), c.there ? kRed : kClear);
    pointer(SDL_MOUSEMOTION, 500, 480);
    EXPECT_EQ(node(child).state, c.there ? STATE_HOVER : STATE_NORMAL);
    draw();
    EXPECT_EQ(pixel_at(500, 480), c.there ? kGreen : kClear);
    remove_object(child);
    remove_object(parent);
  }
}

// With a constant blend colour, a translucent image is weakened by the object's alpha as a whole.
TEST_P(Render, ConstantBlendColourWeakensTheWholeImage) {
  const int32_t panel = create_panel(100, 100, 80, 80);
  give_panel_image(panel, uniform(kRed));
  set_translucent(panel, 1);
  set_panel_alpha(panel, 64);
  ext_glBlendColorEXT =
      reinterpret_cast<PFNGLBLENDCOLOREXTPROC>(gl_lookup("glBlendColorEXT", "GL_EXT_blend_color"));
  ASSERT_NE(ext_glBlendColorEXT, nullptr) << "the driver lacks GL_EXT_blend_color";
  draw();
  ext_glBlendColorEXT = nullptr;
  EXPECT_TRUE(near(pixel_at(140, 140), blend(kRed, 64, kClear), 2))
      << testing::PrintToString(pixel_at(140, 140));
  GLboolean blending = GL_TRUE;
  glGetBooleanv(GL_BLEND, &blending);
  EXPECT_EQ(blending, GL_FALSE);
}

// An image without alpha takes the alpha of the colour it is drawn with: drawn after a translucent
// object, whose colour is not opaque, a panel's image still shows whole, as a button's does.
TEST_P(Render, ImagesWithoutAlphaShowAfterTranslucentObjects) {
  struct Before {
    const char* name;
    void (*make)();
  };
  const Before befores[] = {
      {"a translucent panel",
       [] {
         const int32_t faint = create_panel(400, 100, 50, 50);
         set_translucent(faint, 1);
         set_panel_alpha(faint, 100);
       }},
      {"a translucent button",
       [] {
         const int32_t faint = plain_button(400, 100, 50, 50, kGreen);
         set_translucent(faint, 1);
         set_state_alphas(faint, 40, 40, 40);
       }},
  };
  // 8 x 8 red pixels, 24 bits each: rows of 24 bytes need no padding.
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < kSide * kSide; ++i) bytes.insert(bytes.end(), {255, 0, 0});
  const ImageData image{kSide, kSide, 24, bytes.data()};
  for (const Before& before : befores) {
    SCOPED_TRACE(before.name);
    before.make();
    const int32_t panel = create_panel(100, 100, 80, 80);
    objects_upload_panel_image(&g_system->objects, panel, &image);
    const int32_t button = create_button(200, 100, 80, 80);
    objects_upload_button_images(&g_system->objects, button, &image, &image, &image);
    draw();
    EXPECT_EQ(pixel_at(140, 140), kRed);
    EXPECT_EQ(pixel_at(240, 140), kRed);
    while (list_first(&g_system->objects.top_level) != list_end(&g_system->objects.top_level))
      remove_object(int32_t(list_first(&g_system->objects.top_level)->id));
  }
}

// A texture the application changes after the upload (its name is in the object's record) is
// drawn as it is then: where its texels turned clear, what lies beneath shows.
TEST_P(Render, ImagesChangedByTheApplicationShowWhatLiesBeneath) {
  filled(create_label(100, 100, kSide, kSide), kGreen);
  const int32_t panel = create_panel(100, 100, kSide, kSide);
  give_panel_image(panel, uniform(kRed));
  plain_button(200, 100, kSide, kSide, kBlue);
  const int32_t imaged = create_button(200, 100, kSide, kSide);
  give_button_images(imaged, kRed, kRed, kRed);
  draw();
  ASSERT_EQ(pixel_at(100, 100), kRed);
  ASSERT_EQ(pixel_at(200, 100), kRed);

  // The left half of each image made clear, as the application would write it.
  std::vector<uint8_t> clear(size_t(kSide / 2) * kSide * 4, 0);
  const GLuint textures[] = {panel_data(&node(panel))->face.texture,
                             button_data(&node(imaged))->states[STATE_NORMAL].texture};
  for (GLuint texture : textures) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSide / 2, kSide, GL_RGBA, GL_UNSIGNED_BYTE,
                    clear.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  draw();
  EXPECT_EQ(pixel_at(101, 103), kGreen);
  EXPECT_EQ(pixel_at(106, 103), kRed);
  EXPECT_EQ(pixel_at(201, 103), kBlue);
  EXPECT_EQ(pixel_at(206, 103), kRed);
}

// Every switch one object needs is off again before the next, and text leaves the zoom at (1, -1).
TEST_P(Render, LeavesTheStateItNeeds) {
  const int32_t panel = create_panel(100, 100, 200, 100);
  give_panel_image(panel, uniform({255, 0, 0, 240}));
  set_translucent(panel, 1);
  set_panel_border(panel, 4);
  set_text(panel, "Nuvra");
  set_translucent(filled(create_panel(300, 100, 50, 50), kGreen), 1);
  draw();
  for (GLenum flag : {GL_TEXTURE_2D, GL_ALPHA_TEST, GL_BLEND}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(glIsEnabled(flag), GL_FALSE);
  }
  expect_lines_as_at_start();
  GLfloat zoom_x = 0, zoom_y = 0;
  glGetFloatv(GL_ZOOM_X, &zoom_x);
  glGetFloatv(GL_ZOOM_Y, &zoom_y);
  EXPECT_EQ(zoom_x, 1.0f);
  EXPECT_EQ(zoom_y, -1.0f);
}

}  // namespace
