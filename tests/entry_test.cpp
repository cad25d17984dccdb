// Text entries: typing and the editing keys through SDL's queue and the pump (ASCII, Hangul,
// characters beyond the BMP, the 63-byte field, invalid unicode values), submit, the keys that
// still navigate, the caret a press places, and the caret, scrolling and clipping as drawn by
// both passes, read back from a real window.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nuvra.h"
#include "objects/entry_view.h"
#include "tests/support/events.h"
#include "tests/support/renderers.h"
#include "tests/support/window.h"

namespace {

int32_t g_entry = 0;
// What the entry's callbacks saw, in the shared log: "change 한글" is on_change with current_id the
// entry and that text; a wrong current_id is logged as such.
void log_entry_call(const char* what) {
  uint32_t current = 0;
  query_object(QUERY_ID, QUERY_CURRENT, &current);
  char text[TEXT_FIELD_SIZE];
  get_text(g_entry, text);
  calls.push_back(std::string(what) + (current == uint32_t(g_entry) ? " " : " (current wrong) ") +
                  text);
}
void on_change() { log_entry_call("change"); }
void on_submit() { log_entry_call("submit"); }

// A key as SDL 1.2 delivers it with unicode on: the UTF-16 unit it types on its down.
void push_typed(SDLKey sym, uint16_t unicode, Uint8 type = SDL_KEYDOWN) {
  SDL_Event event = key_event(sym, type);
  if (type == SDL_KEYDOWN) event.key.keysym.unicode = unicode;
  push_event(event);
}

// Everything queued taken through the pump; the user events it met, by name.
std::vector<std::string> pump() {
  std::vector<std::string> events;
  SDL_Event event;
  while (poll_event(&event)) {
    if (event.type != SDL_USEREVENT) continue;
    const int code = event.user.code;
    events.push_back(code == USER_EVENT_CHANGE   ? "change"
                     : code == USER_EVENT_SUBMIT ? "submit"
                                                 : std::to_string(code));
  }
  return events;
}

std::string text_of(int32_t id) {
  char text[TEXT_FIELD_SIZE];
  std::memset(text, '?', sizeof text);
  get_text(id, text);
  return text;
}

EntryData* entry_of(int32_t id) { return entry_data(objects_find(&g_system->objects, id)); }

uint32_t focused() {
  uint32_t id = 12345;
  query_object(QUERY_ID, QUERY_FOCUS, &id);
  return id;
}

class Entry : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stop_frame_rate_tick();
    g_entry = create_entry(100, 100, 300, 40);
    set_callback(g_entry, ON_CHANGE, on_change);
    set_callback(g_entry, ON_SUBMIT, on_submit);
    set_focus(g_entry);
    pump();
    calls.clear();
  }
};

// ---- Typing and editing

// A key as SDL 1.2 delivers it: its sym and the UTF-16 unit of what it types.
struct Key {
  SDLKey sym;
  uint16_t unicode;
};
Key typed(uint16_t unit) { return {unit < 128 ? SDLKey(unit) : SDLK_WORLD_0, unit}; }
constexpr Key kBackspace = {SDLK_BACKSPACE, 8}, kDelete = {SDLK_DELETE, 127};
constexpr Key kLeft = {SDLK_LEFT, 0}, kRight = {SDLK_RIGHT, 0};
constexpr Key kHome = {SDLK_HOME, 0}, kEnd = {SDLK_END, 0};
constexpr Key kReturn = {SDLK_RETURN, 13}, kKeypadEnter = {SDLK_KP_ENTER, 13};
// U+1F600 as its surrogate pair.
constexpr uint16_t kHigh = 0xD83D, kLow = 0xDE00;
const std::string kSmile = "\xF0\x9F\x98\x80";

struct EditCase {
  const char* name;
  std::string start;
  size_t caret;
  std::vector<Key> keys;
  std::string text;
  size_t caret_after;
  std::vector<std::string> calls;  // each also the user event just before it
};

const std::string a60(60, 'a');
const std::vector<EditCase> kEditCases = {
    {"ascii typed at the end", "", 0, {typed('a'), typed('b')}, "ab", 2, {"change a", "change ab"}},
    {"typed at the caret", "ac", 1, {typed('b')}, "abc", 2, {"change abc"}},
    {"Space types", "a", 1, {{SDLK_SPACE, ' '}}, "a ", 2, {"change a "}},
    {"Hangul", "", 0, {typed(0xD55C), typed(0xAE00)}, "한글", 6, {"change 한", "change 한글"}},
    {"Backspace takes a whole Hangul syllable", "한글", 6, {kBackspace}, "한", 3, {"change 한"}},
    {"Delete takes the syllable after the caret", "가나다", 3, {kDelete}, "가다", 3,
     {"change 가다"}},
    {"arrows step by characters", "a한b", 5, {kLeft, kLeft, kRight}, "a한b", 4, {}},
    {"Home and End", "abc", 1, {kHome, kEnd, kHome}, "abc", 0, {}},
    {"a surrogate pair is one character", "", 0, {typed(kHigh), typed(kLow)}, kSmile, 4,
     {"change " + kSmile}},
    {"Backspace takes all four bytes", "a" + kSmile, 5, {kBackspace}, "a", 1, {"change a"}},
    {"Left steps over all four bytes", kSmile + "b", 5, {kLeft, kLeft}, kSmile + "b", 0, {}},
    {"a lone high surrogate is dropped", "", 0, {typed(kHigh), typed('x')}, "x", 1, {"change x"}},
    {"a lone low surrogate is dropped", "", 0, {typed(kLow)}, "", 0, {}},
    {"an editing key between the halves drops both", "ab", 2,
     {typed(kHigh), kLeft, typed(kLow)}, "ab", 1, {}},
    {"0, control characters and 127 type nothing", "a", 1,
     {typed(0), {SDLK_g, 7}, {SDLK_m, 13}, {SDLK_x, 31}, {SDLK_a, 127}}, "a", 1, {}},
    {"editing keys go by their sym, whatever their unicode", "ab", 2,
     {{SDLK_BACKSPACE, 'x'}, {SDLK_LEFT, 'y'}}, "a", 0, {"change a"}},
    {"nothing to take or pass at the ends", "ab", 0, {kBackspace, kLeft, kEnd, kDelete, kRight},
     "ab", 2, {}},
    {"the 63rd byte fits, the 64th is refused", std::string(62, 'a'), 62,
     {typed('b'), typed('c')}, std::string(62, 'a') + "b", 63, {"change " + std::string(62, 'a') + "b"}},
    {"a syllable that would not fit whole is refused", a60 + "b", 61,
     {typed(0xD55C), typed('c'), typed('d')}, a60 + "bcd", 63,
     {"change " + a60 + "bc", "change " + a60 + "bcd"}},
    {"a syllable that fits exactly", a60, 60, {typed(0xD55C)}, a60 + "한", 63,
     {"change " + a60 + "한"}},
    {"four bytes refused at 60, taken at 59", a60, 60, {kBackspace, typed(kHigh), typed(kLow)},
     std::string(59, 'a') + kSmile, 63,
     {"change " + std::string(59, 'a'), "change " + std::string(59, 'a') + kSmile}},
    {"four bytes refused when one too many", a60, 60, {typed(kHigh), typed(kLow)}, a60, 60, {}},
    {"Return and keypad Enter submit", "abc", 1, {kReturn, kKeypadEnter}, "abc", 1,
     {"submit abc", "submit abc"}},
};

TEST_F(Entry, EditingTable) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.name);
    set_text(g_entry, c.start.c_str());
    entry_of(g_entry)->caret = uint8_t(c.caret);
    calls.clear();
    for (const Key& key : c.keys) {
      push_typed(key.sym, key.unicode, SDL_KEYDOWN);
      push_typed(key.sym, key.unicode, SDL_KEYUP);
    }
    const std::vector<std::string> events = pump();
    EXPECT_EQ(text_of(g_entry), c.text);
    EXPECT_EQ(entry_of(g_entry)->caret, c.caret_after);
    EXPECT_EQ(calls, c.calls);
    // One user event before each callback, of its kind, and nothing else: no press or hover
    // from Return or Space, which type or submit instead of activating.
    std::vector<std::string> kinds;
    for (const std::string& call : c.calls) kinds.push_back(call.substr(0, call.find(' ')));
    EXPECT_EQ(events, kinds);
    EXPECT_EQ(focused(), uint32_t(g_entry));
  }
}

TEST_F(Entry, HalfAPairTypedBeforeFocusMovesIsDropped) {
  push_typed(SDLK_WORLD_0, kHigh);
  pump();
  set_focus(0);
  set_focus(g_entry);
  push_typed(SDLK_WORLD_0, kLow);
  push_typed(SDLK_x, 'x');
  pump();
  EXPECT_EQ(text_of(g_entry), "x") << "the low half after coming back is a lone one";
}

TEST_F(Entry, TabUpDownAndEscapeStillNavigate) {
  const int32_t above = create_button(100, 20, 300, 40), below = create_button(100, 200, 300, 40);
  set_focusable(above, 1);
  set_focusable(below, 1);
  const struct {
    Key key;
    int32_t to;
  } steps[] = {{{SDLK_TAB, 9}, above}, {{SDLK_DOWN, 0}, below}, {{SDLK_UP, 0}, above},
               {{SDLK_ESCAPE, 27}, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key.sym);
    set_focus(g_entry);
    pump();
    push_typed(step.key.sym, step.key.unicode);
    pump();
    EXPECT_EQ(focused(), uint32_t(step.to));
  }
  // Left and Right edit in an entry: focus stays.
  set_focus(g_entry);
  push_typed(SDLK_RIGHT, 0);
  push_typed(SDLK_LEFT, 0);
  pump();
  EXPECT_EQ(focused(), uint32_t(g_entry));
  EXPECT_TRUE(calls.empty());
}

TEST_F(Entry, AnEntryWithoutFocusTakesNoKeysAndEntriesStartFocusable) {
  const int32_t other = create_entry(100, 200, 300, 40);
  set_text(other, "x");
  push_typed(SDLK_a, 'a');
  pump();
  EXPECT_EQ(text_of(other), "x");
  EXPECT_EQ(text_of(g_entry), "a");
  // Tab goes on to the second entry, which types from then on.
  push_typed(SDLK_TAB, 9);
  push_typed(SDLK_b, 'b');
  pump();
  EXPECT_EQ(focused(), uint32_t(other));
  EXPECT_EQ(text_of(other), "xb");
  // Disabled, it loses focus and is no candidate; made unfocusable likewise.
  set_enabled(other, 0);
  EXPECT_EQ(focused(), 0u);
  set_focus(other);
  EXPECT_EQ(focused(), 0u);
  set_focusable(g_entry, 0);
  set_focus(g_entry);
  EXPECT_EQ(focused(), 0u);
}

TEST_F(Entry, SetTextPutsTheCaretAtTheEndAndKeepsTheAlignmentReportingNothing) {
  set_text_align(g_entry, 2, 0);
  set_text(g_entry, "가나");
  EXPECT_EQ(entry_of(g_entry)->caret, 6);
  EXPECT_EQ(entry_of(g_entry)->text_block.h_align, 2);
  EXPECT_EQ(entry_of(g_entry)->text_block.v_align, 0);
  EXPECT_TRUE(pump().empty());
  EXPECT_TRUE(calls.empty());
  // A new entry: left and middle.
  const TextBlock& fresh = entry_of(create_entry(0, 0, 10, 10))->text_block;
  EXPECT_EQ(fresh.h_align, 0);
  EXPECT_EQ(fresh.v_align, 1);
}

int32_t g_rewritten = 0;
void rewrite_on_change() {
  set_text(g_rewritten, "XY");
}
void remove_on_change() { remove_object(g_rewritten); }

TEST_F(Entry, OnChangeThatSetsTheTextLeavesTheCaretAtTheEndAndOneThatRemovesTheEntryIsSafe) {
  g_rewritten = g_entry;
  set_callback(g_entry, ON_CHANGE, rewrite_on_change);
  set_text(g_entry, "abc");
  entry_of(g_entry)->caret = 1;
  push_typed(SDLK_z, 'z');
  pump();
  EXPECT_EQ(text_of(g_entry), "XY");
  EXPECT_EQ(entry_of(g_entry)->caret, 2);
  set_callback(g_entry, ON_CHANGE, remove_on_change);
  push_typed(SDLK_z, 'z');
  push_typed(SDLK_q, 'q');
  pump();
  EXPECT_EQ(focused(), 0u);
  EXPECT_EQ(text_of(g_entry), "");
}

TEST_F(Entry, ACaretPastATextWrittenIntoTheRecordGoesToItsEnd) {
  set_text(g_entry, "abcdef");
  std::strcpy(entry_of(g_entry)->text_block.text, "ab");
  push_typed(SDLK_BACKSPACE, 8);
  push_typed(SDLK_c, 'c');
  pump();
  EXPECT_EQ(text_of(g_entry), "ac");
  EXPECT_EQ(entry_of(g_entry)->caret, 2);
}

TEST_F(Entry, GetTextCopiesWithItsTerminatorAndGivesNothingForListsAndUnknownIds) {
  const int32_t label = create_label(0, 0, 10, 10), list = create_list(0, 0, 10, 10);
  set_text(label, "라벨");
  set_text(g_entry, std::string(70, 'e').c_str());
  add_list_line(list, "line");
  EXPECT_EQ(text_of(label), "라벨");
  EXPECT_EQ(text_of(g_entry), std::string(63, 'e'));
  EXPECT_EQ(text_of(list), "");
  EXPECT_EQ(text_of(0), "");
  EXPECT_EQ(text_of(99999), "");
  const int32_t group = create_group();
  add_to_group(group, label);
  EXPECT_EQ(text_of(group), "");
  get_text(label, nullptr);  // nothing written, nothing broken
}

TEST_F(Entry, ButtonLooksApplyImagesArePassedOverAndLooksCopyBetweenButtonsAndEntries) {
  set_state_colours(g_entry, 1, 2, 3);
  set_state_alphas(g_entry, 4, 5, 6);
  set_state_borders(g_entry, 7, 8, 9);
  set_state_text_colours(g_entry, 10, 11, 12);
  set_border_colour(g_entry, 13);
  const EntryData* entry = entry_of(g_entry);
  EXPECT_EQ(entry->states[2].colour, 3u);
  EXPECT_EQ(entry->states[1].alpha, 5);
  EXPECT_EQ(entry->states[0].border, 7);
  EXPECT_EQ(entry->text_block.text_colour[0], 10);
  EXPECT_EQ(entry->pressed_text_colour, 12u);
  EXPECT_EQ(entry->border_colour, 13u);

  const uint8_t texels[4] = {255, 0, 0, 255};
  const ImageData image{1, 1, 32, texels};
  objects_upload_button_images(&g_system->objects, g_entry, &image, &image, &image);
  objects_upload_panel_image(&g_system->objects, g_entry, &image);
  EXPECT_EQ(objects_find(&g_system->objects, g_entry)->textured, 0);
  EXPECT_EQ(entry->states[0].texture, 0u);

  const int32_t button = create_button(0, 0, 10, 10);
  copy_looks(button, g_entry);
  const ButtonData* copied = button_data(objects_find(&g_system->objects, button));
  EXPECT_EQ(copied->states[2].colour, 3u);
  EXPECT_EQ(copied->states[1].border, 8);
  EXPECT_EQ(copied->hover_text_colour, 11u);
  EXPECT_EQ(copied->border_colour, 13u);
  set_state_colours(button, 21, 22, 23);
  set_prototype(KIND_ENTRY, button);
  const EntryData* made = entry_of(create_entry(0, 0, 10, 10));
  EXPECT_EQ(made->states[0].colour, 21u);
  EXPECT_EQ(made->pressed_text_colour, 12u);
  // A label's one text colour gives all three.
  const int32_t label = create_label(0, 0, 10, 10);
  set_text_colour(label, 0x405060);
  copy_looks(g_entry, label);
  EXPECT_EQ(entry->hover_text_colour, 0x405060u);
  EXPECT_EQ(entry->text_block.text_colour[1], 0x50);
}

// ---- The caret a press places

TTF_Font* font() { return g_system->objects.font; }
int width_of(const std::string& text, size_t bytes) {
  return text_width(font(), text.c_str(), bytes);
}

struct PressCase {
  const char* name;
  const char* text;
  uint8_t h_align;
  size_t boundary;  // the pointer is placed at this boundary's column ...
  int dx;           // ... plus this
  int at_edge;      // or, when not 0, at the entry's left (-1) or right (1) edge
  size_t caret;
};
// Boundaries of "abc": 0 1 2 3; of "가나다": 0 3 6 9.
constexpr PressCase kPressCases[] = {
    {"on a boundary", "abc", 0, 1, 0, 0, 1},
    {"just right of a boundary", "abc", 0, 2, 1, 0, 2},
    {"just left of a boundary", "abc", 0, 2, -1, 0, 2},
    {"the left edge", "abc", 0, 0, 0, -1, 0},
    {"past the end", "abc", 0, 0, 0, 1, 3},
    {"Hangul, just right of the first", "가나다", 0, 3, 2, 0, 3},
    {"Hangul, at the end", "가나다", 0, 9, 0, 0, 9},
    {"right-aligned, left of the text", "가나다", 2, 0, 0, -1, 0},
    {"centred, on the second", "가나다", 1, 6, 0, 0, 6},
    {"empty", "", 1, 0, 0, 1, 0},
};

TEST_F(Entry, APressPlacesTheCaretAtTheNearestBoundaryAndFocuses) {
  for (const PressCase& c : kPressCases) {
    SCOPED_TRACE(c.name);
    set_focus(0);
    set_text(g_entry, c.text);
    set_text_align(g_entry, c.h_align, 1);
    entry_of(g_entry)->caret = 0;
    ObjectNode* node = objects_find(&g_system->objects, g_entry);
    const int text_x = entry_view(font(), node).text_x;
    const int x = c.at_edge < 0   ? 100
                  : c.at_edge > 0 ? 400
                                  : 100 + text_x + width_of(c.text, c.boundary) + c.dx;
    push_button(SDL_MOUSEBUTTONDOWN, x, 120);
    push_button(SDL_MOUSEBUTTONUP, x, 120);
    pump();
    EXPECT_EQ(entry_of(g_entry)->caret, c.caret);
    EXPECT_EQ(focused(), uint32_t(g_entry));
  }
  // The nearer of two boundaries wins; half way, the first.
  set_text(g_entry, "WW");
  set_text_align(g_entry, 0, 1);
  const int w1 = width_of("WW", 1), w2 = width_of("WW", 2);
  for (int x = 100; x <= 100 + w2; ++x) {
    push_button(SDL_MOUSEBUTTONDOWN, x, 120);
    push_button(SDL_MOUSEBUTTONUP, x, 120);
    pump();
    const int dx = x - 100;
    const size_t nearest = dx * 2 <= w1 ? 0 : (dx - w1) * 2 <= (w2 - w1) ? 1 : 2;
    EXPECT_EQ(entry_of(g_entry)->caret, nearest) << "at " << dx;
  }
}

// ---- Drawing: the caret, scrolling, clipping, both passes alike

constexpr Rgba kGround = rgb(40, 80, 120);
constexpr uint32_t kWhite = pack_colour(255, 255, 255);

struct Frame {
  std::vector<Rgba> pixels;  // the whole window, rows from the top
  Rgba at(int x, int y) const { return pixels[size_t(y) * 800 + size_t(x)]; }
};

class EntryDrawing : public WindowTest, public testing::WithParamInterface<Renderer> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stop_frame_rate_tick();
    set_clear_colour(kGround.r, kGround.g, kGround.b, 0);
    entry = create_entry(100, 100, 300, 40);
    // White in every state, black text in every state: focus, which hovers, shows the caret
    // alone.
    set_state_colours(entry, kWhite, kWhite, kWhite);
    set_state_text_colours(entry, 0, 0, 0);
  }
  Frame draw() {
    clear_screen();
    GetParam().render(&g_system->objects);
    return {pixels_in(0, 0, 800, 600)};
  }
  // The pixels that focus changes: the caret's.
  std::vector<std::pair<int, int>> caret_pixels() {
    set_focus(0);
    const Frame plain = draw();
    set_focus(entry);
    const Frame focused = draw();
    std::vector<std::pair<int, int>> changed;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (!(plain.at(x, y) == focused.at(x, y))) changed.emplace_back(x, y);
    return changed;
  }
  int32_t entry = 0;
  Frame last_;

  // Nothing outside the entry's rectangle differs from the ground.
  void expect_nothing_outside(const Frame& frame) {
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        if (x >= 100 && x < 400 && y >= 100 && y < 140) continue;
        ASSERT_EQ(frame.at(x, y), kGround) << "at " << x << ", " << y;
      }
  }
};

TEST_P(EntryDrawing, TheCaretSitsAtTheStartMiddleAndEndOfTheText) {
  set_text(entry, "abc한글");
  for (size_t caret : {size_t(0), size_t(2), size_t(6), size_t(9)}) {
    SCOPED_TRACE(caret);
    entry_of(entry)->caret = uint8_t(caret);
    const std::vector<std::pair<int, int>> changed = caret_pixels();
    last_ = draw();
    const int column = 100 + width_of("abc한글", caret);
    ASSERT_FALSE(changed.empty());
    for (const auto& [x, y] : changed) {
      EXPECT_EQ(x, column);
      EXPECT_EQ(last_.at(x, y), rgb(0, 0, 0));
    }
  }
  // An empty entry: the caret alone, the font's height tall, at the left, the middle or the last
  // column inside by its alignment, on the row a text of the font's height starts at.
  set_text(entry, "");
  const int h = TTF_FontHeight(font());
  for (uint8_t align : {0, 1, 2}) {
    SCOPED_TRACE(int(align));
    set_text_align(entry, align, 1);
    const std::vector<std::pair<int, int>> changed = caret_pixels();
    ASSERT_EQ(changed.size(), size_t(h));
    const int expected[3] = {100, 100 + 150, 100 + 299};
    EXPECT_EQ(changed.front().first, expected[align]);
    EXPECT_EQ(changed.back().first, expected[align]);
    EXPECT_EQ(changed.front().second, 100 + (40 / 2 - h / 2));
  }
}

TEST_P(EntryDrawing, ScrollingKeepsTheCaretInsideAndTheTextNeverDrawsOutside) {
  // 60 pixels wide, a text several times wider.
  ObjectNode* node = objects_find(&g_system->objects, entry);
  node->width = 60;
  const std::string text = "가나다라마바사아자차카타";
  set_text(entry, text.c_str());
  ASSERT_GT(width_of(text, text.size()), 3 * 60);
  const auto column_for = [&](size_t caret) {
    entry_of(entry)->caret = uint8_t(caret);
    const std::vector<std::pair<int, int>> changed = caret_pixels();
    last_ = draw();
    EXPECT_FALSE(changed.empty());
    expect_nothing_outside(last_);
    return changed.empty() ? -1 : changed[0].first;
  };
  // At the end: the last column inside, scrolled no further than that needs.
  EXPECT_EQ(column_for(text.size()), 100 + 59);
  // Back one character: the text stays where it is, the caret moves left inside.
  const int one_back = column_for(text.size() - 3);
  EXPECT_EQ(one_back, 100 + 59 - (width_of(text, text.size()) - width_of(text, text.size() - 3)));
  // Home: the text's start at the left edge again, the caret there.
  EXPECT_EQ(column_for(0), 100);
  EXPECT_EQ(entry_of(entry)->scroll, 0);
  // Into the middle from the start: the caret just reaches the last column.
  ASSERT_GT(width_of(text, 18), 59);
  EXPECT_EQ(column_for(18), 100 + 59);
  // Offsets and every alignment: still nothing outside.
  set_text_offset(entry, -40, 12);
  for (uint8_t align : {0, 1, 2}) {
    set_text_align(entry, align, 1);
    const int column = column_for(9);
    EXPECT_GE(column, 100);
    EXPECT_LT(column, 160);
  }
  // Pushed past the right edge by its offset, a short text scrolls back in for its caret.
  node->width = 300;
  set_text_align(entry, 0, 1);
  set_text_offset(entry, 290, 0);
  set_text(entry, "abc");
  EXPECT_EQ(column_for(3), 100 + 299);
}

TEST_P(EntryDrawing, AnEntryInAFontOfItsOwnPlacesAndSizesItsCaretByThatFont) {
  const uint8_t big = open_font("Data/fonts/Solmar.ttf", 40);
  ASSERT_NE(big, 0);
  set_object_font(entry, big);
  ObjectNode* node = objects_find(&g_system->objects, entry);
  node->height = 60;
  set_text(entry, "");
  TTF_Font* own = g_system->objects.fonts[big];
  const std::vector<std::pair<int, int>> empty = caret_pixels();
  EXPECT_EQ(empty.size(), size_t(TTF_FontHeight(own)));
  set_text(entry, "가a");
  entry_of(entry)->caret = 3;
  const std::vector<std::pair<int, int>> changed = caret_pixels();
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed[0].first, 100 + text_width(own, "가a", 3));
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryDrawing, testing::ValuesIn(kRenderers), renderer_name);

}  // namespace
