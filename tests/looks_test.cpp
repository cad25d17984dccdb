// Coloured texts and outlines, per-state text colours, toggles' looks and disabled objects' grey
// text, read back from a real window with both drawing passes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/renderers.h"
#include "tests/support/window.h"

namespace {

constexpr Rgba kFace = rgb(20, 40, 160);
constexpr Rgba kYellow = rgb(255, 220, 0);
constexpr Rgba kRed = rgb(230, 0, 0);
constexpr Rgba kGreen = rgb(0, 200, 0);
constexpr Rgba kWhite = rgb(255, 255, 255);
constexpr Rgba kBlack = rgb(0, 0, 0);
constexpr Rgba kGrey = rgb(0x80, 0x80, 0x80);

constexpr uint32_t packed(Rgba colour) { return pack_colour(colour.r, colour.g, colour.b); }

// The text every case draws, with its top-left pixel at (kLeft, kTop).
constexpr const char* kText = "Hg#W";
constexpr int kLeft = 100, kTop = 100;

ObjectNode& node(int32_t id) { return *objects_find(&g_system->objects, id); }

// The pass under test.
void (*render_pass)(ObjectManager*) = objects_render;

void draw() {
  clear_screen();
  render_pass(&g_system->objects);
}

// An object of kind `kind` on a face of kFace, holding kText with its top-left pixel at
// (kLeft, kTop), a few pixels in from the object's corner: a list's first line lies 5 in.
int32_t text_object(uint8_t kind) {
  const int inset = kind == KIND_LIST ? 5 : 10;
  const int32_t id = system_create(g_system, kind, kLeft - inset, kTop - inset, 200, 60);
  set_fill_colour(id, packed(kFace));
  set_state_colours(id, packed(kFace), packed(kFace), packed(kFace));
  if (kind == KIND_LIST) {
    add_list_line(id, kText);
  } else {
    set_text(id, kText);
    set_text_align(id, 0, 0);
    set_text_offset(id, int16_t(inset), int16_t(inset));
  }
  return id;
}

// Every pixel of the text's surface and a frame of 2 around it reads back as the face with the
// colour blended over it by the glyph's coverage, which the font's own rendering gives: fully
// covered pixels take the colour, pixels between the glyphs keep the face.
void expect_text_in(Rgba colour) {
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(g_system->objects.font, kText, {0, 0, 0, 0});
  ASSERT_NE(glyphs, nullptr);
  constexpr int kFrame = 2;
  const int w = glyphs->w + 2 * kFrame, h = glyphs->h + 2 * kFrame;
  const std::vector<Rgba> seen = pixels_in(kLeft - kFrame, kTop - kFrame, w, h);
  int full = 0, bare = 0, wrong = 0;
  std::string first_wrong;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int gx = x - kFrame, gy = y - kFrame;
      int alpha = 0;
      if (gx >= 0 && gy >= 0 && gx < glyphs->w && gy < glyphs->h) {
        const auto* row = static_cast<const uint8_t*>(glyphs->pixels) + gy * glyphs->pitch;
        alpha = int((reinterpret_cast<const uint32_t*>(row)[gx] & glyphs->format->Amask) >>
                    glyphs->format->Ashift);
      }
      full += alpha == 255;
      bare += alpha == 0;
      const auto mixed = [alpha](uint8_t top, uint8_t under) {
        return (top * alpha + under * (255 - alpha)) / 255.0;
      };
      const Rgba pixel = seen[size_t(y * w + x)];
      if (std::abs(pixel.r - mixed(colour.r, kFace.r)) <= 2.5 &&
          std::abs(pixel.g - mixed(colour.g, kFace.g)) <= 2.5 &&
          std::abs(pixel.b - mixed(colour.b, kFace.b)) <= 2.5)
        continue;
      if (!wrong++)
        first_wrong = "(" + std::to_string(kLeft + gx) + ", " + std::to_string(kTop + gy) +
                      ") of coverage " + std::to_string(alpha) + " is " +
                      testing::PrintToString(pixel);
    }
  SDL_FreeSurface(glyphs);
  EXPECT_GT(full, 0) << "the text has no fully covered pixel";
  EXPECT_GT(bare, w) << "the text has no gaps";
  EXPECT_EQ(wrong, 0) << first_wrong;
}

class Looks : public WindowTest, public testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    set_clear_colour(255, 255, 255, 0);
    render_pass = GetParam().render;
  }
};

INSTANTIATE_TEST_SUITE_P(Looks, Looks, testing::ValuesIn(kRenderers), renderer_name);

struct KindCase {
  const char* name;
  uint8_t kind;
};
constexpr KindCase kKinds[] = {
    {"label", KIND_LABEL}, {"button", KIND_BUTTON}, {"panel", KIND_PANEL}, {"list", KIND_LIST}};

TEST_P(Looks, TextsTakeTheirColourOnTheirFace) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const int32_t id = text_object(c.kind);
    draw();
    expect_text_in(kBlack);
    set_text_colour(id, packed(kYellow));
    draw();
    expect_text_in(kYellow);
    remove_object(id);
  }
}

// A colour written into the record by hand draws as its glyphs, not as a box.
TEST_P(Looks, AColourWrittenIntoTheTextBlockDrawsAsGlyphs) {
  const int32_t id = text_object(KIND_LABEL);
  uint8_t* colour = label_data(&node(id))->text_block.text_colour;
  colour[0] = kRed.r;
  colour[1] = kRed.g;
  colour[2] = kRed.b;
  draw();
  expect_text_in(kRed);
}

// The pointer and the setters move a button through its looks; its text follows. Disabled, any
// state draws the disabled colour.
TEST_P(Looks, ButtonTextsFollowTheirStateToggleAndEnabling) {
  const int32_t id = text_object(KIND_BUTTON);
  set_state_text_colours(id, packed(kRed), packed(kGreen), packed(kWhite));
  const auto at = [](uint8_t type) {
    if (type == SDL_MOUSEMOTION)
      objects_handle_motion(&g_system->objects, kLeft, kTop);
    else
      objects_handle_button(&g_system->objects, kLeft, kTop, SDL_BUTTON_LEFT, type);
  };
  struct Step {
    const char* name;
    std::function<void()> make;
    Rgba text;
  };
  const Step steps[] = {
      {"normal", [] {}, kRed},
      {"hover", [&] { at(SDL_MOUSEMOTION); }, kGreen},
      {"pressed", [&] { at(SDL_MOUSEBUTTONDOWN); }, kWhite},
      {"released", [&] { at(SDL_MOUSEBUTTONUP); }, kGreen},
      {"checked, in normal: the pressed look", [&] {
         set_checked(id, 1);
         objects_handle_motion(&g_system->objects, 600, 500);
       },
       kWhite},
      {"checked, hovered", [&] { at(SDL_MOUSEMOTION); }, kGreen},
      {"disabled while hovered", [&] { set_enabled(id, 0); }, kGrey},
      {"disabled, with a colour of its own",
       [&] { set_disabled_text_colour(id, packed(kYellow)); }, kYellow},
      {"disabled and unchecked", [&] { set_checked(id, 0); }, kYellow},
      {"enabled again", [&] { set_enabled(id, 1); }, kRed},
      {"one colour for every state", [&] {
         set_text_colour(id, packed(kGreen));
         at(SDL_MOUSEBUTTONDOWN);
       },
       kGreen},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.make();
    draw();
    expect_text_in(step.text);
  }
}

// Every kind with text greys it out when disabled.
TEST_P(Looks, DisabledTextsAreGrey) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const int32_t id = text_object(c.kind);
    set_text_colour(id, packed(kYellow));
    set_enabled(id, 0);
    draw();
    expect_text_in(kGrey);
    remove_object(id);
  }
}

// Outlines of buttons and panels in their colour, over the whole width of the line; the inside
// keeps its face, and an object without a border colour keeps black.
TEST_P(Looks, OutlinesTakeTheBorderColour) {
  const int32_t button = create_button(100, 100, 200, 100);
  set_state_colours(button, packed(kWhite), packed(kWhite), packed(kWhite));
  set_state_borders(button, 3, 3, 3);
  set_border_colour(button, packed(kRed));
  const int32_t panel = create_panel(400, 100, 200, 100);
  set_fill_colour(panel, packed(kWhite));
  set_panel_border(panel, 1);
  set_border_colour(panel, packed(kGreen));
  const int32_t plain = create_panel(100, 300, 200, 100);
  set_fill_colour(plain, packed(kWhite));
  set_panel_border(plain, 2);
  draw();
  // Across each edge, through its middle, a run of 13 pixels holds the whole line.
  const auto across = [](int x0, int y0, bool vertical, Rgba colour) {
    int count = 0;
    for (const Rgba& pixel : pixels_in(x0, y0, vertical ? 1 : 13, vertical ? 13 : 1))
      count += pixel == colour;
    return count;
  };
  EXPECT_EQ(across(94, 150, false, kRed), 3);
  EXPECT_EQ(across(294, 150, false, kRed), 3);
  EXPECT_EQ(across(200, 94, true, kRed), 3);
  EXPECT_EQ(across(200, 194, true, kRed), 3);
  EXPECT_EQ(pixel_at(200, 150), kWhite);
  EXPECT_EQ(across(394, 150, false, kGreen), 1);
  EXPECT_EQ(across(500, 94, true, kGreen), 1);
  EXPECT_EQ(pixel_at(500, 150), kWhite);
  EXPECT_EQ(across(94, 350, false, kBlack), 2);
}

}  // namespace
