// Text drawing: where object texts and list lines land, the fallback without glWindowPos2iARB,
// empty texts, and the text surfaces of a pass, read back from a real window.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "nuvra.h"
#include "render/pass_cache.h"
#include "tests/support/interpose.h"
#include "tests/support/renderers.h"
#include "tests/support/window.h"

namespace {

// The text surfaces SDL_ttf has rendered and nobody has released yet, and the most of them alive
// at one time.
struct SurfaceCount {
  std::set<SDL_Surface*> live;
  size_t most_live = 0;
  size_t rendered = 0;
};
// Never destroyed: SDL may release surfaces while the process ends.
SurfaceCount& surfaces = *new SurfaceCount;

}  // namespace

NUVRA_ORIGINAL_OF(TTF_RenderUTF8_Blended);
NUVRA_ORIGINAL_OF(SDL_FreeSurface);

// Both on their way to SDL_ttf's and SDL's own functions.
extern "C" SDL_Surface* NUVRA_REPLACED(TTF_RenderUTF8_Blended)(TTF_Font* font, const char* text,
                                                               SDL_Color colour) {
  static const auto render = NUVRA_ORIGINAL(TTF_RenderUTF8_Blended);
  SDL_Surface* surface = render(font, text, colour);
  if (surface) {
    surfaces.live.insert(surface);
    surfaces.most_live = std::max(surfaces.most_live, surfaces.live.size());
    ++surfaces.rendered;
  }
  return surface;
}

extern "C" void NUVRA_REPLACED(SDL_FreeSurface)(SDL_Surface* surface) {
  static const auto release = NUVRA_ORIGINAL(SDL_FreeSurface);
  surfaces.live.erase(surface);
  release(surface);
}

namespace {

constexpr Rgba kWhite = rgb(255, 255, 255);
constexpr uint32_t kWhitePacked = pack_colour(255, 255, 255);

struct Point {
  int x, y;
};

struct Size {
  int w, h;
};

// In the manager's font unless another is named.
Size text_size(const char* text, TTF_Font* font = nullptr) {
  Size size{0, 0};
  EXPECT_EQ(TTF_SizeUTF8(font ? font : g_system->objects.font, text, &size.w, &size.h), 0);
  return size;
}

// The pass under test.
void (*render_pass)(ObjectManager*) = objects_render;

void draw() {
  clear_screen();
  render_pass(&g_system->objects);
}

// White objects on a white window: only text is not white. The setters pass over the kinds they
// do not colour.
int32_t white(int32_t id) {
  set_fill_colour(id, kWhitePacked);
  set_state_colours(id, kWhitePacked, kWhitePacked, kWhitePacked);
  return id;
}

int32_t with_text(int32_t id, const char* text, uint8_t h_align, uint8_t v_align, int16_t dx = 0,
                  int16_t dy = 0) {
  set_text(id, text);
  set_text_align(id, h_align, v_align);
  set_text_offset(id, dx, dy);
  return id;
}

// The object, made the child of a fresh white panel at (100, 50).
int32_t in_parent(int32_t child) {
  attach_child(white(create_panel(100, 50, 400, 300)), child);
  return child;
}

std::string where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Black text drawn with its top-left pixel at `at` over white reads back as white less the glyphs'
// coverage, which the font's own rendering of the text gives. A frame of 3 pixels around it must
// stay white, so a text one pixel off fails.
void expect_text_at(const char* text, Point at, TTF_Font* font = nullptr) {
  SCOPED_TRACE(std::string("\"") + text + "\" at " + where(at.x, at.y));
  SDL_Surface* reference =
      TTF_RenderUTF8_Blended(font ? font : g_system->objects.font, text, {0, 0, 0, 0});
  ASSERT_NE(reference, nullptr);
  const auto coverage = [reference](int x, int y) {
    const auto* row = static_cast<const uint8_t*>(reference->pixels) + y * reference->pitch;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return int((pixel & reference->format->Amask) >> reference->format->Ashift);
  };
  constexpr int kFrame = 3;
  const int width = reference->w + 2 * kFrame, height = reference->h + 2 * kFrame;
  const std::vector<Rgba> seen = pixels_in(at.x - kFrame, at.y - kFrame, width, height);
  int inked = 0, wrong = 0;
  std::string first_wrong;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int tx = x - kFrame, ty = y - kFrame;
      const bool inside = tx >= 0 && ty >= 0 && tx < reference->w && ty < reference->h;
      const int alpha = inside ? coverage(tx, ty) : 0;
      inked += alpha >= 192;
      const Rgba pixel = seen[size_t(y * width + x)];
      const int grey = 255 - alpha;
      if (std::abs(pixel.r - grey) <= 2 && std::abs(pixel.g - grey) <= 2 &&
          std::abs(pixel.b - grey) <= 2)
        continue;
      if (!wrong++)
        first_wrong = where(at.x + tx, at.y + ty) + " is " + testing::PrintToString(pixel) +
                      ", not grey " + std::to_string(grey);
    }
  SDL_FreeSurface(reference);
  EXPECT_GT(inked, 0) << "the text has no ink to look for";
  EXPECT_EQ(wrong, 0) << first_wrong;
}

class TextBase : public WindowTest {
 protected:
  void use(const Renderer& renderer) {
    WindowTest::SetUp();
    set_clear_colour(255, 255, 255, 0);
    render_pass = renderer.render;
    ASSERT_NE(ext_glWindowPos2iARB, nullptr) << "texts are placed by glWindowPos2iARB on Mesa";
  }
};

// Every test runs with both passes.
class Text : public TextBase, public testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override { use(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Text, Text, testing::ValuesIn(kRenderers), renderer_name);

// One object's text; `build` makes the scene and says where the text's top-left pixel belongs,
// from the text's measured size.
struct TextCase {
  const char* name;
  const char* text;
  Point (*build)(const char* text, Size size);
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

const TextCase kTextCases[] = {
    // "Text" is 41 pixels wide in our font: it starts at 10 + 125 - 20 = 115.
    {"CentredOnAButton", "Text",
     [](const char* text, Size size) {
       set_text(white(create_button(10, 110, 250, 250)), text);
       return Point{10 + 125 - size.w / 2, 110 + 125 - size.h / 2};
     }},
    {"MiddleOfALabel", "Nuvra",
     [](const char* text, Size size) {
       with_text(white(create_label(300, 110, 200, 250)), text, 0, 1);
       return Point{300, 110 + 125 - size.h / 2};
     }},
    {"RightAndBottomOfAPanel", "Nuvra",
     [](const char* text, Size size) {
       with_text(white(create_panel(100, 100, 300, 200)), text, 2, 2);
       return Point{100 + 300 - size.w, 100 + 200 - size.h};
     }},
    {"LabelMovedByItsOffsets", "Nuvra",
     [](const char* text, Size) {
       with_text(white(create_label(20, 30, 200, 100)), text, 0, 0, 7, -3);
       return Point{27, 27};
     }},
    {"TopLevelButtonMovedByItsOffsets", "Nuvra",
     [](const char* text, Size size) {
       with_text(white(create_button(50, 50, 200, 100)), text, 1, 1, -4, 6);
       return Point{50 + 100 - size.w / 2 - 4, 50 + 50 - size.h / 2 + 6};
     }},
    // The button's corner is at (110, 70): its text at (106, 76).
    {"ChildButtonMovedByItsOffsets", "Nuvra",
     [](const char* text, Size) {
       in_parent(with_text(white(create_button(10, 20, 200, 100)), text, 0, 0, -4, 6));
       return Point{106, 76};
     }},
    {"ChildButtonCentredAndMoved", "Nuvra",
     [](const char* text, Size size) {
       in_parent(with_text(white(create_button(10, 20, 200, 100)), text, 1, 1, -4, 6));
       return Point{110 + 100 - size.w / 2 - 4, 70 + 50 - size.h / 2 + 6};
     }},
    {"ChildLabel", "Nuvra",
     [](const char* text, Size size) {
       in_parent(with_text(white(create_label(10, 20, 150, 60)), text, 2, 2));
       return Point{110 + 150 - size.w, 70 + 60 - size.h};
     }},
    {"ChildPanel", "Nuvra",
     [](const char* text, Size) {
       in_parent(with_text(white(create_panel(30, 40, 200, 80)), text, 0, 0));
       return Point{130, 90};
     }},
    {"AlignmentsAboveTwoAsZero", "Nuvra",
     [](const char* text, Size) {
       with_text(white(create_label(20, 30, 300, 100)), text, 3, 200);
       return Point{20, 30};
     }},
    // "한글"
    {"Hangul", "\xed\x95\x9c\xea\xb8\x80",
     [](const char* text, Size size) {
       set_text(white(create_label(100, 100, 200, 100)), text);
       return Point{100 + 100 - size.w / 2, 100 + 50 - size.h / 2};
     }},
};

class TextPlacement : public TextBase,
                      public testing::WithParamInterface<std::tuple<TextCase, Renderer>> {
 protected:
  void SetUp() override { use(std::get<1>(GetParam())); }
};

TEST_P(TextPlacement, LandsWhereItsAnchorSays) {
  const TextCase& c = std::get<0>(GetParam());
  const Point at = c.build(c.text, text_size(c.text));
  draw();
  expect_text_at(c.text, at);
}

INSTANTIATE_TEST_SUITE_P(Text, TextPlacement,
                         testing::Combine(testing::ValuesIn(kTextCases),
                                          testing::ValuesIn(kRenderers)),
                         case_and_renderer_name<TextCase>);

// Lines start 5 pixels in from the list's corner, one line height plus 5 apart, also below the
// list when they do not fit in it; an empty line still takes its place.
TEST_P(Text, ListLinesStackFromTheCorner) {
  const int32_t top_level = white(create_list(0, 0, 250, 200));
  for (const char* line : {"one", "two", "three"}) add_list_line(top_level, line);
  const int32_t short_child = white(create_list(10, 20, 200, 20));
  for (const char* line : {"four", "", "six"}) add_list_line(short_child, line);
  attach_child(white(create_panel(300, 0, 250, 200)), short_child);
  // Without lines a list shows only its background.
  white(create_list(600, 0, 150, 100));
  draw();

  // 27 pixels in the font at 22 points: tops at rows 5, 37 and 69.
  const int pitch = text_size("one").h + 5;
  expect_text_at("one", {5, 5});
  expect_text_at("two", {5, 5 + pitch});
  expect_text_at("three", {5, 5 + 2 * pitch});
  expect_text_at("four", {315, 25});
  expect_text_at("six", {315, 25 + 2 * pitch});
  for (const Rgba& pixel : pixels_in(600, 0, 150, 100)) ASSERT_EQ(pixel, kWhite);
}

// Texts in fonts of their own, another face at other sizes, beside texts in the manager's font,
// in an order that switches fonts back and forth: each drawn with its font's pixels, aligned by
// its font's sizes; a list's lines step by its font's heights.
TEST_P(Text, OwnFontsDrawAndPlaceByTheirOwnMetrics) {
  constexpr const char* kFace = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
  const uint8_t large = open_font(kFace, 40);
  const uint8_t small = open_font(kFace, 14);
  ASSERT_NE(large, 0);
  ASSERT_NE(small, 0);
  TTF_Font* const large_font = g_system->objects.fonts[large];
  TTF_Font* const small_font = g_system->objects.fonts[small];
  ASSERT_NE(TTF_FontHeight(large_font), TTF_FontHeight(g_system->objects.font));

  const int32_t title = white(create_button(10, 10, 400, 120));
  set_text(title, "Nuvra");
  set_object_font(title, large);
  with_text(white(create_label(450, 10, 300, 100)), "Nuvra", 2, 2);
  const int32_t corner = with_text(white(create_panel(10, 150, 300, 100)), "Quest", 2, 2, -6, 4);
  set_object_font(corner, small);
  const int32_t child = with_text(white(create_label(10, 20, 300, 80)), "Nuvra", 0, 1);
  attach_child(white(create_panel(20, 400, 400, 150)), child);
  set_object_font(child, large);
  const int32_t lines = white(create_list(450, 150, 300, 300));
  for (const char* line : {"one", "two", "three"}) add_list_line(lines, line);
  set_object_font(lines, large);
  draw();

  const Size title_size = text_size("Nuvra", large_font);
  expect_text_at("Nuvra", {10 + 200 - title_size.w / 2, 10 + 60 - title_size.h / 2}, large_font);
  const Size plain_size = text_size("Nuvra");
  expect_text_at("Nuvra", {450 + 300 - plain_size.w, 10 + 100 - plain_size.h});
  const Size corner_size = text_size("Quest", small_font);
  expect_text_at("Quest", {10 + 300 - corner_size.w - 6, 150 + 100 - corner_size.h + 4},
                 small_font);
  expect_text_at("Nuvra", {30, 400 + 20 + 40 - title_size.h / 2}, large_font);
  const int pitch = text_size("one", large_font).h + 5;
  expect_text_at("one", {455, 155}, large_font);
  expect_text_at("two", {455, 155 + pitch}, large_font);
  expect_text_at("three", {455, 155 + 2 * pitch}, large_font);

  // Back to the manager's font: today's pixels again.
  set_object_font(title, 0);
  draw();
  const Size back = text_size("Nuvra");
  expect_text_at("Nuvra", {10 + 200 - back.w / 2, 10 + 60 - back.h / 2});
}

void build_mixed_scene() {
  set_text(white(create_button(10, 110, 250, 250)), "Text");
  attach_child(white(create_panel(300, 50, 400, 300)),
               with_text(white(create_button(10, 20, 200, 100)), "Nuvra", 1, 1, -4, 6));
  const int32_t lines = white(create_list(300, 400, 300, 150));
  for (const char* line : {"one", "two", "three"}) add_list_line(lines, line);
  // "한글"
  set_text(white(create_label(10, 450, 200, 100)), "\xed\x95\x9c\xea\xb8\x80");
}

// The raster position names the same pixels as the window position.
TEST_P(Text, FallbackPlacesTextsOnTheSamePixels) {
  build_mixed_scene();
  draw();
  const std::vector<Rgba> by_window_pos = pixels_in(0, 0, 800, 600);
  const PFNGLWINDOWPOS2IARBPROC window_pos = ext_glWindowPos2iARB;
  ext_glWindowPos2iARB = nullptr;
  draw();
  const std::vector<Rgba> by_raster_pos = pixels_in(0, 0, 800, 600);
  ext_glWindowPos2iARB = window_pos;

  const auto dark = std::count_if(by_window_pos.begin(), by_window_pos.end(),
                                  [](const Rgba& pixel) { return pixel.r < 64; });
  EXPECT_GT(dark, 100);
  EXPECT_TRUE(by_window_pos == by_raster_pos);
}

// Empty texts render no surface and draw nothing; the shapes are drawn as usual.
TEST_P(Text, EmptyTextsDrawOnlyTheirShapes) {
  constexpr Rgba kGrey = rgb(128, 128, 128);
  const uint32_t grey = pack_colour(kGrey.r, kGrey.g, kGrey.b);
  const int32_t objects[] = {create_label(100, 100, 200, 100), create_button(400, 100, 200, 100),
                             create_panel(100, 300, 200, 100), create_list(400, 300, 200, 100)};
  for (const int32_t id : objects) {
    set_fill_colour(id, grey);
    set_state_colours(id, grey, grey, grey);
    set_text(id, "");
  }
  add_list_line(objects[3], "");
  surfaces.rendered = 0;
  draw();
  EXPECT_EQ(surfaces.rendered, 0u);
  for (const Point corner : {Point{100, 100}, Point{400, 100}, Point{100, 300}, Point{400, 300}}) {
    SCOPED_TRACE(where(corner.x, corner.y));
    for (const Rgba& pixel : pixels_in(corner.x, corner.y, 200, 100)) ASSERT_EQ(pixel, kGrey);
  }
}

// The reference renders each text anew every pass. The batched pass renders no text whole: in the
// first pass it renders each of the texts' characters alone once, to check its glyph against, and
// nothing after. At most one surface lives at a time, and none outlives the pass.
TEST_P(Text, NoSurfaceOutlivesThePass) {
  build_mixed_scene();
  // T, e, x, t, N, u, v, r, a, o, n, w, h, and two syllables.
  constexpr size_t kCharacters = 15;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    surfaces.rendered = 0;
    surfaces.most_live = 0;
    draw();
    const size_t rendered = !GetParam().keeps_texts ? 6 : pass > 0 ? 0 : kCharacters;
    EXPECT_EQ(surfaces.rendered, rendered);
    EXPECT_EQ(surfaces.most_live, rendered ? 1u : 0u);
    EXPECT_TRUE(surfaces.live.empty());
  }
}

// The batched pass keeps its texts in a texture of bounded size. With room for two shelves of
// texts, one text each, a third text evicts the one drawn least recently, which is rendered again
// when it returns; the others are not. A shelf emptied for a shorter text takes the next one of
// that height too.
class BatchedText : public TextBase {
 protected:
  void SetUp() override { use(kBatched); }
};

TEST_F(BatchedText, KeptTextsAreEvictedLeastRecentlyUsedFirst) {
  // Rendered whole, as the texts that glyphs cannot draw are.
  render_cache_whole_texts(true);
  // Inked 16 rows high, the last two 12 rows.
  constexpr const char* kTexts[] = {"Btn 1111111111", "Btn 2222222222", "Btn 3333333333", "ooooo",
                                    "xxxxxx"};
  // 256 texels wide: one of the first three a shelf, or both of the last two. Four reserved rows
  // and two shelves of 16.
  for (int i = 0; i < 3; ++i) ASSERT_GT(text_size(kTexts[i]).w, 128) << kTexts[i];
  ASSERT_LT(text_size(kTexts[3]).w + text_size(kTexts[4]).w, 256);
  render_cache_bound(256, 4 + 2 * 16);
  std::vector<int32_t> labels;
  for (const char* text : kTexts)
    labels.push_back(with_text(white(create_label(0, 0, 300, 40)), text, 0, 0));
  struct Frame {
    uint32_t shown;  // bits of the labels drawn
    size_t renders;  // texts SDL_ttf renders for them
  };
  constexpr Frame kFrames[] = {
      {0b00001, 1}, {0b00010, 1}, {0b00001, 0},  // both kept, the first used last
      {0b00100, 1},                              // evicts the second
      {0b00001, 0}, {0b00010, 1},  // the first is still kept, the second comes back
      {0b11000, 2}, {0b00010, 0},  // the first's shelf takes both short texts
  };
  for (size_t i = 0; i < std::size(kFrames); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    for (size_t j = 0; j < labels.size(); ++j) set_visible(labels[j], (kFrames[i].shown >> j) & 1);
    surfaces.rendered = 0;
    draw();
    EXPECT_EQ(surfaces.rendered, kFrames[i].renders);
  }
}

// Texts drawn in two passes running are kept whole; once the texture is full of texts in use,
// another stays drawn from its glyphs in every pass rather than evicting one the next draws need,
// and texts no longer drawn make room again. SDL_ttf renders no text whole at all, only each new
// glyph alone, once, to check it against. A coloured text keeps only its inked part too, so it
// fits where a black one does.
TEST_F(BatchedText, FullTextureKeepsWhatIsInUse) {
  constexpr const char* kTexts[] = {"Btn 1111111111", "Btn 2222222222", "Btn 3333333333", "ooooo"};
  // 256 texels wide: one of the first three texts a shelf. Four reserved rows, a shelf of 16 for
  // the tall glyphs and one of 12 for "n" and "o", and two of 16 for texts, which their whole
  // surfaces would not fit.
  for (int i = 0; i < 3; ++i) ASSERT_GT(text_size(kTexts[i]).w, 128) << kTexts[i];
  ASSERT_GT(text_size(kTexts[0]).h, 16);
  for (const uint32_t colour : {pack_colour(0, 0, 0), pack_colour(200, 30, 90)}) {
    SCOPED_TRACE("text colour " + std::to_string(colour));
    render_cache_bound(256, 4 + 16 + 12 + 2 * 16);
    std::vector<int32_t> labels;
    for (const char* text : kTexts) {
      labels.push_back(with_text(white(create_label(0, 0, 300, 40)), text, 0, 0));
      set_text_colour(labels.back(), colour);
    }
    struct Frame {
      uint32_t shown;  // bits of the labels drawn
      uint64_t laid;   // texts laid out from glyphs
      size_t renders;  // by SDL_ttf: new glyphs
    };
    constexpr Frame kFrames[] = {
        // "B", "t", "n", " ", "1", "2", "3"; two kept whole, no room for the third
        {0b0111, 3, 7},
        {0b0111, 1, 0}, {0b0111, 1, 0}, {0b0111, 1, 0}, {0b0111, 1, 0},  // nothing evicted
        {0b1100, 2, 1},                  // "o"; the first two drawn no more
        {0b1100, 2, 0}, {0b1100, 0, 0},  // their shelves taken by the other two
    };
    for (size_t i = 0; i < std::size(kFrames); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      for (size_t j = 0; j < labels.size(); ++j)
        set_visible(labels[j], (kFrames[i].shown >> j) & 1);
      const GlyphTextCounts before = render_cache_glyph_counts();
      surfaces.rendered = 0;
      draw();
      EXPECT_EQ(render_cache_glyph_counts().drawn - before.drawn, kFrames[i].laid);
      EXPECT_EQ(render_cache_glyph_counts().whole, 0u);
      EXPECT_EQ(surfaces.rendered, kFrames[i].renders);
    }
    for (int32_t id : labels) remove_object(id);
  }
}

// Texts that stay once many others changed pass after pass are all kept whole: the shelves of the
// changed texts, with room left at their ends, take no more texts until they are emptied, so the
// texts that stay do not keep them drawn, full of texts no pass draws, and no room for the rest.
TEST_F(BatchedText, TextsThatStayAfterOthersChangedAreKept) {
  // Two changing texts a shelf, with room after them for a few of those that stay, not for all.
  std::string changing = "Btn 1";
  while (text_size(changing.c_str()).w * 3 <= 256) changing += "0";
  const int changing_w = text_size(changing.c_str()).w;
  ASSERT_LE(changing_w * 2, 256);
  ASSERT_GE(256 - 2 * changing_w, text_size("19").w);
  constexpr int kStaying = 16;
  ASSERT_GT(kStaying * text_size("19").w, 4 * (256 - 2 * changing_w));
  // Four reserved rows, 16 and 12 for the glyphs, four shelves of texts.
  render_cache_bound(256, 4 + 16 + 12 + 4 * 16);
  std::vector<int32_t> labels;
  for (int i = 0; i < kStaying; ++i) labels.push_back(white(create_label(0, 0, 300, 40)));
  uint64_t counter = 0;
  const auto frame = [&](bool changed) {
    for (size_t i = 0; i < labels.size(); ++i) {
      set_visible(labels[i], changed ? i < 4 : 1);
      const std::string number = std::to_string(counter++ % 10);
      set_text(labels[i], changed ? (changing.substr(0, changing.size() - 1) + number).c_str()
                                  : std::to_string(10 + i).c_str());
    }
    const GlyphTextCounts before = render_cache_glyph_counts();
    draw();
    return render_cache_glyph_counts().drawn - before.drawn;
  };
  for (int i = 0; i < 6; ++i) frame(true);
  EXPECT_EQ(frame(false), uint64_t(kStaying));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(false), 0u) << "frame " << i << " after the change";
}

}  // namespace
