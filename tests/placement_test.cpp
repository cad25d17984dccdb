// Clipping, moving and anchoring: pixels at the edges of clips in both drawing passes and the
// pointer at the same points, rectangles after resizes pushed through SDL's queue, and objects
// moved under a still pointer.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/renderers.h"
#include "tests/support/window.h"

namespace {

constexpr Rgba kClear = rgb(40, 80, 120);
constexpr Rgba kRed = rgb(255, 0, 0);
constexpr Rgba kGrey = rgb(128, 128, 128);
constexpr Rgba kWhite = rgb(255, 255, 255);

constexpr uint32_t packed(Rgba colour) { return pack_colour(colour.r, colour.g, colour.b); }

ObjectManager* manager() { return &g_system->objects; }
ObjectNode& node(int32_t id) { return *objects_find(manager(), id); }

struct Rect {
  int x, y, w, h;
  friend bool operator==(const Rect&, const Rect&) = default;
};
void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}
Rect rect_of(int32_t id) {
  const ObjectNode& n = node(id);
  return {n.x, n.y, n.width, n.height};
}

int32_t filled_label(int x, int y, int w, int h, Rgba colour) {
  const int32_t id = create_label(x, y, w, h);
  set_fill_colour(id, packed(colour));
  return id;
}

// Whether any pixel of the box is not the clear colour.
bool drawn_in(int x, int y, int w, int h) {
  for (const Rgba& pixel : pixels_in(x, y, w, h))
    if (pixel != kClear) return true;
  return false;
}

class Clipping : public WindowTest, public testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    set_clear_colour(kClear.r, kClear.g, kClear.b, 0);
  }
  void draw() {
    clear_screen();
    GetParam().render(manager());
  }
};

// A grey parent of 50 x 40 at (100, 100) and a red child from (20, 10) within it, 100 x 100, so
// it runs past the parent's right and bottom edges. Drawing keeps to pixels 100 ... 149 and
// 100 ... 139; the hit test takes both edges, 150 and 140, as the pointer always has.
struct ClipCase {
  const char* name;
  bool parent_clips, child_clips;
};
constexpr ClipCase kClipCases[] = {
    {"nothing clips", false, false},
    {"the parent clips", true, false},
    {"the child clips its text alone", false, true},
    {"both clip", true, true},
};

struct Probe {
  const char* where;
  int x, y;
  bool drawn_when_clipped, hit_when_clipped;  // unclipped, the child is drawn and hit at each
};
constexpr Probe kProbes[] = {
    {"inside, by the right edge", 148, 120, true, true},
    {"the last column", 149, 120, true, true},
    {"one pixel right: the hit test's edge", 150, 120, false, true},
    {"two pixels right", 151, 120, false, false},
    {"inside, by the bottom edge", 130, 138, true, true},
    {"the last row", 130, 139, true, true},
    {"one pixel below: the hit test's edge", 130, 140, false, true},
    {"two pixels below", 130, 141, false, false},
};

TEST_P(Clipping, AParentClipsItsChildrenForDrawingAndTheHitTestAlike) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    const int32_t parent = create_panel(100, 100, 50, 40);
    set_fill_colour(parent, packed(kGrey));
    const int32_t child = filled_label(20, 10, 100, 100, kRed);
    attach_child(parent, child);
    set_clip(parent, c.parent_clips);
    set_clip(child, c.child_clips);
    draw();
    for (const Probe& p : kProbes) {
      SCOPED_TRACE(p.where);
      const bool clipped = c.parent_clips;
      EXPECT_EQ(pixel_at(p.x, p.y), !clipped || p.drawn_when_clipped ? kRed : kClear);
      objects_handle_motion(manager(), uint16_t(p.x), uint16_t(p.y));
      EXPECT_EQ(node(child).state, !clipped || p.hit_when_clipped ? STATE_HOVER : STATE_NORMAL);
      objects_handle_motion(manager(), 0, 0);
    }
    remove_object(child);
    remove_object(parent);
  }
}

// A child wholly outside its clipping parent is neither drawn nor hit anywhere.
TEST_P(Clipping, AChildOutsideItsClippingParentIsNeitherDrawnNorHit) {
  const int32_t parent = create_panel(100, 100, 50, 40);
  set_clip(parent, 1);
  const int32_t child = filled_label(60, 0, 30, 30, kRed);
  attach_child(parent, child);
  draw();
  EXPECT_FALSE(drawn_in(150, 100, 60, 40));
  objects_handle_motion(manager(), 170, 110);
  EXPECT_EQ(node(child).state, STATE_NORMAL);
  // Unclipped it is both.
  set_clip(parent, 0);
  draw();
  EXPECT_EQ(pixel_at(170, 110), kRed);
  objects_handle_motion(manager(), 170, 111);
  EXPECT_EQ(node(child).state, STATE_HOVER);
}

// A text far larger than its white label, pulled left and up by its offsets, so it runs past all
// four edges: a clipping label cuts it at its rectangle; a clipping child of a clipping parent
// at both.
TEST_P(Clipping, TextIsCutAtItsObjectsRectangleAndClipsIntersect) {
  set_font_size(40);
  const int32_t label = filled_label(200, 200, 40, 20, kWhite);
  set_text(label, "WWWW");
  set_text_offset(label, -40, -20);
  draw();
  ASSERT_TRUE(drawn_in(160, 180, 40, 20)) << "the text reaches past the label unclipped";
  set_clip(label, 1);
  draw();
  EXPECT_FALSE(drawn_in(150, 150, 50, 150)) << "left";
  EXPECT_FALSE(drawn_in(150, 150, 200, 50)) << "above";
  EXPECT_FALSE(drawn_in(240, 150, 100, 150)) << "right";
  EXPECT_FALSE(drawn_in(150, 220, 200, 80)) << "below";
  bool dark = false;
  for (const Rgba& pixel : pixels_in(200, 200, 40, 20)) dark = dark || pixel.r < 100;
  EXPECT_TRUE(dark) << "the text shows inside";

  // The child's clip runs from x 300 to 400, its parent's to 340 only.
  const int32_t parent = create_panel(300, 400, 40, 60);
  set_fill_colour(parent, packed(kGrey));
  set_clip(parent, 1);
  const int32_t child = filled_label(0, 0, 100, 60, kWhite);
  set_text(child, "WWWWWWWW");
  attach_child(parent, child);
  set_clip(child, 1);
  draw();
  EXPECT_FALSE(drawn_in(340, 390, 100, 80));
  EXPECT_EQ(pixel_at(339, 401), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Placement, Clipping, testing::ValuesIn(kRenderers), renderer_name);

// ---- anchors

// Pushes a resize through SDL's queue and lets the pump take it, as the frame loop does.
void resize_by_event(int w, int h) {
  push_resize(w, h);
  SDL_Event taken;
  while (poll_event(&taken)) {
  }
  ASSERT_EQ(system_get_screen_width(g_system), w);
  ASSERT_EQ(system_get_screen_height(g_system), h);
}

using Anchors = WindowTest;

struct Sequence {
  const char* name;
  std::vector<std::pair<int, int>> sizes;
};
const Sequence kSequences[] = {
    {"wider", {{1000, 600}}},
    {"narrower", {{600, 600}}},
    {"taller", {{800, 700}}},
    {"odd sizes", {{801, 599}, {333, 777}}},
    {"to 1 x 1", {{1, 1}}},
    {"to 1 x 1 and back", {{1, 1}, {800, 600}}},
};

// An object at (500, 300), 200 x 100, in the 800 x 600 window; where each sequence leaves it.
struct AnchorCase {
  const char* name;
  uint8_t edges;
  Rect after[6];  // by sequence
};
const AnchorCase kAnchorCases[] = {
    {"left top (the default)", ANCHOR_LEFT | ANCHOR_TOP,
     {{500, 300, 200, 100}, {500, 300, 200, 100}, {500, 300, 200, 100}, {500, 300, 200, 100},
      {500, 300, 200, 100}, {500, 300, 200, 100}}},
    {"right top", ANCHOR_RIGHT | ANCHOR_TOP,
     {{700, 300, 200, 100}, {300, 300, 200, 100}, {500, 300, 200, 100}, {33, 300, 200, 100},
      {0, 300, 200, 100}, {500, 300, 200, 100}}},
    {"left right top: stretched", ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP,
     {{500, 300, 400, 100}, {500, 300, 0, 100}, {500, 300, 200, 100}, {500, 300, 0, 100},
      {500, 300, 0, 100}, {500, 300, 200, 100}}},
    {"top: centred across, halves toward zero", ANCHOR_TOP,
     {{600, 300, 200, 100}, {400, 300, 200, 100}, {500, 300, 200, 100}, {267, 300, 200, 100},
      {101, 300, 200, 100}, {500, 300, 200, 100}}},
    {"left bottom", ANCHOR_LEFT | ANCHOR_BOTTOM,
     {{500, 300, 200, 100}, {500, 300, 200, 100}, {500, 400, 200, 100}, {500, 477, 200, 100},
      {500, 0, 200, 100}, {500, 300, 200, 100}}},
    {"left top bottom: stretched down", ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM,
     {{500, 300, 200, 100}, {500, 300, 200, 100}, {500, 300, 200, 200}, {500, 300, 200, 277},
      {500, 300, 200, 0}, {500, 300, 200, 100}}},
    {"none: centred both ways", 0,
     {{600, 300, 200, 100}, {400, 300, 200, 100}, {500, 350, 200, 100}, {267, 388, 200, 100},
      {101, 1, 200, 100}, {500, 300, 200, 100}}},
    {"right bottom", ANCHOR_RIGHT | ANCHOR_BOTTOM,
     {{700, 300, 200, 100}, {300, 300, 200, 100}, {500, 400, 200, 100}, {33, 477, 200, 100},
      {0, 0, 200, 100}, {500, 300, 200, 100}}},
    {"every edge", ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP | ANCHOR_BOTTOM,
     {{500, 300, 400, 100}, {500, 300, 0, 100}, {500, 300, 200, 200}, {500, 300, 0, 277},
      {500, 300, 0, 0}, {500, 300, 200, 100}}},
};

TEST_F(Anchors, ResizesPlaceObjectsByTheirAnchorsFromWhereTheyWereSet) {
  set_clear_colour(kClear.r, kClear.g, kClear.b, 0);
  for (size_t s = 0; s < std::size(kSequences); ++s) {
    SCOPED_TRACE(kSequences[s].name);
    std::vector<int32_t> ids;
    for (const AnchorCase& c : kAnchorCases) {
      ids.push_back(filled_label(500, 300, 200, 100, kRed));
      set_anchor(ids.back(), c.edges);
    }
    for (const auto& [w, h] : kSequences[s].sizes) resize_by_event(w, h);
    for (size_t i = 0; i < ids.size(); ++i) {
      SCOPED_TRACE(kAnchorCases[i].name);
      EXPECT_EQ(rect_of(ids[i]), kAnchorCases[i].after[s]);
    }
    // Each alone, drawn where its rectangle now is: its last pixel red, the next one not.
    take_new_window_size();
    for (size_t i = 0; i < ids.size(); ++i) {
      for (size_t j = 0; j < ids.size(); ++j) set_visible(ids[j], i == j);
      const Rect r = kAnchorCases[i].after[s];
      const int W = system_get_screen_width(g_system), H = system_get_screen_height(g_system);
      if (r.w == 0 || r.h == 0 || r.x + r.w > W || r.y + r.h > H) continue;
      SCOPED_TRACE(kAnchorCases[i].name);
      clear_screen();
      render_frame();
      EXPECT_EQ(pixel_at(r.x + r.w - 1, r.y + r.h - 1), kRed);
      if (r.x > 0) {
        EXPECT_EQ(pixel_at(r.x - 1, r.y), kClear);
      }
      if (r.x + r.w < W) {
        EXPECT_EQ(pixel_at(r.x + r.w, r.y), kClear);
      }
    }
    for (int32_t id : ids) remove_object(id);
    resize_by_event(800, 600);
  }
}

// A hundred resizes back and forth, through sizes that cut widths to 0 and positions to 0, end
// exactly where they started; children anchor to their parent as it is stretched.
TEST_F(Anchors, RepeatedResizesNeverDriftAndChildrenFollowTheirParent) {
  const int32_t header = create_panel(10, 10, 780, 40);
  set_anchor(header, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_TOP);
  const int32_t close = create_button(740, 5, 30, 30);
  attach_child(header, close);
  set_anchor(close, ANCHOR_RIGHT | ANCHOR_TOP);
  const int32_t footer = create_label(0, 570, 800, 30);
  set_anchor(footer, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
  const int32_t centred = create_label(351, 251, 99, 99);
  set_anchor(centred, 0);

  resize_by_event(1000, 700);
  EXPECT_EQ(rect_of(header), (Rect{10, 10, 980, 40}));
  EXPECT_EQ(rect_of(close), (Rect{940, 5, 30, 30}));
  EXPECT_EQ(rect_of(footer), (Rect{0, 670, 1000, 30}));
  EXPECT_EQ(rect_of(centred), (Rect{451, 301, 99, 99}));

  const std::pair<int, int> sizes[] = {{801, 601}, {1, 1}, {333, 999}, {1279, 3}, {799, 599}};
  for (int i = 0; i < 100; ++i) resize_by_event(sizes[i % 5].first, sizes[i % 5].second);
  resize_by_event(800, 600);
  EXPECT_EQ(rect_of(header), (Rect{10, 10, 780, 40}));
  EXPECT_EQ(rect_of(close), (Rect{740, 5, 30, 30}));
  EXPECT_EQ(rect_of(footer), (Rect{0, 570, 800, 30}));
  EXPECT_EQ(rect_of(centred), (Rect{351, 251, 99, 99}));
}

// What counts as the reference: set_rect, move_by and set_anchor take the rectangle as it is then,
// and a parent stretched by set_rect takes its anchored children along.
TEST_F(Anchors, SettingTheRectangleTakesANewReference) {
  const int32_t id = create_label(100, 100, 50, 50);
  set_anchor(id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
  resize_by_event(900, 650);
  EXPECT_EQ(rect_of(id), (Rect{200, 150, 50, 50}));
  set_rect(id, 10, 20, 30, 40);
  resize_by_event(800, 600);
  EXPECT_EQ(rect_of(id), (Rect{0, 0, 30, 40})) << "cut at 0 from the new reference";
  move_by(id, 5, 6);
  resize_by_event(810, 610);
  EXPECT_EQ(rect_of(id), (Rect{15, 16, 30, 40}));

  const int32_t parent = create_panel(0, 0, 200, 100);
  const int32_t child = create_label(150, 50, 40, 40);
  attach_child(parent, child);
  set_anchor(child, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
  set_rect(parent, 5, 5, 250, 80);
  EXPECT_EQ(rect_of(child), (Rect{150, 30, 90, 40}));
  set_rect(parent, 5, 5, 200, 100);
  EXPECT_EQ(rect_of(child), (Rect{150, 50, 40, 40}));
  // Its parent removed, the child counts from the window as it stands.
  remove_object(parent);
  set_anchor(child, ANCHOR_RIGHT | ANCHOR_TOP);
  resize_by_event(910, 610);
  EXPECT_EQ(rect_of(child), (Rect{250, 50, 40, 40}));
}

// Objects made before the window opens count from the first window's size. The test makes the
// system and opens the window itself; the fixture shuts them down.
class AnchorsBeforeTheWindow : public WindowTest {
 protected:
  void SetUp() override {}
};

TEST_F(AnchorsBeforeTheWindow, TakeTheFirstWindowsSize) {
  testing::internal::CaptureStdout();
  create_system();
  const int32_t id = create_label(700, 500, 50, 50);
  set_anchor(id, ANCHOR_RIGHT | ANCHOR_BOTTOM);
  open_window(800, 600, 32);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rect_of(id), (Rect{700, 500, 50, 50}));
  resize_by_event(850, 620);
  EXPECT_EQ(rect_of(id), (Rect{750, 520, 50, 50}));
}

// ---- moving

// move_by moves every member of a group, wrapping at 16 bits; set_rect takes no group, and
// neither does anything for ids naming nothing.
TEST_F(Anchors, MovingTakesGroupsAndWrapsLikeTheFields) {
  const int32_t a = create_label(10, 10, 5, 5);
  const int32_t b = create_label(65530, 3, 5, 5);
  const int32_t group = create_group();
  add_to_group(group, a);
  add_to_group(group, b);
  move_by(group, 10, -5);
  EXPECT_EQ(rect_of(a), (Rect{20, 5, 5, 5}));
  EXPECT_EQ(rect_of(b), (Rect{4, 65534, 5, 5}));
  set_rect(group, 1, 2, 3, 4);
  EXPECT_EQ(rect_of(a), (Rect{20, 5, 5, 5}));
  set_rect(9999, 1, 2, 3, 4);
  move_by(9999, 1, 1);
  set_anchor(0, 0);
  set_clip(-5, 1);
  EXPECT_EQ(rect_of(b), (Rect{4, 65534, 5, 5}));
}

// A button moved out from under a still pointer stays in hover until the next pointer event
// settles it, as every change of the screen does; moving a hovered child's parent moves the child.
TEST_F(Anchors, ObjectsMovedUnderAStillPointerAreSettledByTheNextEvent) {
  const int32_t button = create_button(100, 100, 50, 50);
  objects_handle_motion(manager(), 120, 120);
  ASSERT_EQ(node(button).state, STATE_HOVER);
  move_by(button, 200, 0);
  EXPECT_EQ(node(button).state, STATE_HOVER);
  objects_handle_motion(manager(), 120, 120);
  EXPECT_EQ(node(button).state, STATE_NORMAL);
  EXPECT_EQ(manager()->current_id, 0u);
  // Moved back under the pointer: the next motion enters it.
  set_rect(button, 110, 110, 20, 20);
  objects_handle_motion(manager(), 120, 121);
  EXPECT_EQ(node(button).state, STATE_HOVER);

  const int32_t parent = create_panel(400, 400, 100, 100);
  const int32_t child = create_button(10, 10, 30, 30);
  attach_child(parent, child);
  objects_handle_motion(manager(), 420, 420);
  ASSERT_EQ(node(child).state, STATE_HOVER);
  move_by(parent, 0, 100);
  objects_handle_button(manager(), 420, 420, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(node(child).state, STATE_HOVER) << "no longer under the press";
  objects_handle_button(manager(), 420, 520, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(node(child).state, STATE_PRESSED) << "where its parent took it";
  objects_handle_motion(manager(), 420, 420);
  EXPECT_EQ(node(child).state, STATE_NORMAL);
}

}  // namespace
