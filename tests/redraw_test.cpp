// Frames drawn only on change: which passes draw, counted at SDL's swap, with the loop's waits
// driven by the test.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/interpose.h"
#include "tests/support/window.h"

namespace {

int swaps = 0;
// When set, each swap first reads the whole back buffer into swapped_frame.
bool capture_at_swap = false;
std::vector<Rgba> swapped_frame;

// What the loop meets each time it waits for an event: an action, then either SDL's own wait
// (the action pushed an event) or a return with no event, as a wait that was woken without one.
struct WaitStep {
  void (*act)();
  bool real_wait;
};
std::deque<WaitStep> wait_script;
std::vector<int> swaps_at_wait;  // the swap count as each wait began

// The window's calls that the swap interval test follows, in order.
std::vector<std::string> video_calls;

// Only the events the test pushes reach the queue, and the user events the framework pushes:
// what the X server sends on its own (the window's map, focus and the pointer's arrival) comes
// whenever the server gets to it and would draw frames of its own.
bool pushing = false;
int SDLCALL only_pushed(const SDL_Event* event) {
  return pushing || event->type == SDL_USEREVENT;
}
void push(SDL_Event event) {
  pushing = true;
  EXPECT_EQ(SDL_PushEvent(&event), 0) << "the queue took event " << int(event.type);
  pushing = false;
}

// SDL's own wait, which is to return at once with what the action pushed: with nothing queued
// it would block the loop until ctest's timeout, so that ends the wait as woken without one.
int wait_for_pushed(int (*sdl_wait)(SDL_Event*), SDL_Event* event) {
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) <= 0) {
    ADD_FAILURE() << "a wait that was to take a pushed event found the queue empty";
    return 0;
  }
  return sdl_wait(event);
}

// An event of that type alone: the shared push_type would find the filter closed.
void push_admitted_type(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  push(event);
}

}  // namespace

NUVRA_ORIGINAL_OF(SDL_GL_SwapBuffers);
NUVRA_ORIGINAL_OF(SDL_WaitEvent);
NUVRA_ORIGINAL_OF(SDL_GL_SetAttribute);
NUVRA_ORIGINAL_OF(SDL_SetVideoMode);

// A loop that stopped waiting is ended too, after many more frames than any test draws.
extern "C" void NUVRA_REPLACED(SDL_GL_SwapBuffers)() {
  static const auto sdl_swap = NUVRA_ORIGINAL(SDL_GL_SwapBuffers);
  if (++swaps % 1000 == 0) push_admitted_type(SDL_QUIT);
  if (capture_at_swap) swapped_frame = pixels_in(0, 0, 800, 600);
  sdl_swap();
}

// A script that has run out ends the loop, so a test that waits more than it expected still
// finishes, with the counts showing it.
extern "C" int NUVRA_REPLACED(SDL_WaitEvent)(SDL_Event* event) {
  static const auto sdl_wait = NUVRA_ORIGINAL(SDL_WaitEvent);
  swaps_at_wait.push_back(swaps);
  if (wait_script.empty()) {
    push_admitted_type(SDL_QUIT);
    return wait_for_pushed(sdl_wait, event);
  }
  const WaitStep step = wait_script.front();
  wait_script.pop_front();
  step.act();
  return step.real_wait ? wait_for_pushed(sdl_wait, event) : 0;
}

extern "C" int NUVRA_REPLACED(SDL_GL_SetAttribute)(SDL_GLattr attribute, int value) {
  static const auto sdl_set = NUVRA_ORIGINAL(SDL_GL_SetAttribute);
  if (attribute == SDL_GL_SWAP_CONTROL) video_calls.push_back("swap " + std::to_string(value));
  return sdl_set(attribute, value);
}

extern "C" SDL_Surface* NUVRA_REPLACED(SDL_SetVideoMode)(int width, int height, int bpp,
                                                         Uint32 flags) {
  static const auto sdl_mode = NUVRA_ORIGINAL(SDL_SetVideoMode);
  video_calls.push_back("mode");
  return sdl_mode(width, height, bpp, flags);
}

namespace {

void nothing() {}
void quit() { push_admitted_type(SDL_QUIT); }

// The scene every case changes: a label, a button, a panel, a list and a group of the label and
// the panel.
int32_t label, button, panel, list, group;
int32_t created;  // by the creation case

void request_from_hover() { request_redraw(); }
void retext_from_press() { set_text(label, "pressed"); }

// A 4 x 4 opaque image.
void upload_panel_image() {
  static const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
  const ImageData image{4, 4, 32, pixels.data()};
  objects_upload_panel_image(&g_system->objects, panel, &image);
}

class Redraw : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stop_frame_rate_tick();
    SDL_Event stray;
    SDL_SetEventFilter(only_pushed);
    while (SDL_PollEvent(&stray)) {
    }
    set_clear_colour(0, 0, 255, 0);
    label = create_label(10, 10, 200, 40);
    set_fill_colour(label, pack_colour(255, 255, 255));
    set_text(label, "label");
    button = create_button(10, 100, 120, 40);
    set_state_colours(button, pack_colour(200, 0, 0), pack_colour(0, 200, 0),
                      pack_colour(0, 0, 200));
    set_text(button, "button");
    panel = create_panel(300, 10, 200, 200);
    set_fill_colour(panel, pack_colour(128, 128, 128));
    list = create_list(300, 300, 200, 200);
    set_fill_colour(list, pack_colour(255, 255, 0));
    add_list_line(list, "one");
    group = create_group();
    add_to_group(group, label);
    add_to_group(group, panel);
  }

  // Runs the loop through the script; the quit after it draws one more frame and ends the loop.
  static void run(std::initializer_list<WaitStep> steps) {
    wait_script.assign(steps);
    wait_script.push_back({quit, true});
    swaps_at_wait.clear();
    run_frame_loop();
  }

  // Frames drawn between one wait and the next.
  static std::vector<int> frames_between_waits() {
    std::vector<int> between;
    for (size_t i = 1; i < swaps_at_wait.size(); ++i)
      between.push_back(swaps_at_wait[i] - swaps_at_wait[i - 1]);
    return between;
  }
};

TEST_F(Redraw, AlwaysDrawsEveryPassWithoutWaiting) {
  push_admitted_type(SDL_QUIT);
  run_frame_loop();
  EXPECT_EQ(swaps, 1);
  EXPECT_TRUE(swaps_at_wait.empty()) << "the default loop never waits";
}

TEST_F(Redraw, OnChangeDrawsTheFirstPassThenWaitsWithoutDrawing) {
  set_redraw_mode(REDRAW_ON_CHANGE);
  run({{nothing, false}, {nothing, false}});
  EXPECT_EQ(swaps_at_wait, (std::vector<int>{1, 1, 1})) << "the first pass draws, waking draws none";
  EXPECT_EQ(swaps, 2) << "and the quit event one";
  EXPECT_EQ(g_system->frame_count, 2u) << "only drawn frames are counted";

  // The last drawn frame is the process's: a new loop with nothing changed waits at once.
  run({{nothing, false}});
  EXPECT_EQ(swaps_at_wait, (std::vector<int>{2, 2}));
  EXPECT_EQ(swaps, 3);
}

struct ChangeCase {
  const char* name;
  WaitStep step;
  int frames;  // drawn between this wait and the next
};
const ChangeCase kChanges[] = {
    {"text", {[] { set_text(label, "changed"); }, false}, 1},
    {"text offset", {[] { set_text_offset(label, 3, 2); }, false}, 1},
    {"text alignment", {[] { set_text_align(label, 0, 0); }, false}, 1},
    {"fill colour", {[] { set_fill_colour(label, pack_colour(0, 255, 0)); }, false}, 1},
    {"state colours", {[] { set_state_colours(button, 1, 2, 3); }, false}, 1},
    {"list line", {[] { add_list_line(list, "two"); }, false}, 1},
    {"translucency", {[] { set_translucent(button, 1); }, false}, 1},
    {"state alphas", {[] { set_state_alphas(button, 100, 100, 100); }, false}, 1},
    {"panel alpha", {[] { set_panel_alpha(panel, 50); }, false}, 1},
    {"hidden", {[] { hide_object(button); }, false}, 1},
    {"shown", {[] { show_object(button); }, false}, 1},
    {"state borders", {[] { set_state_borders(button, 2, 2, 2); }, false}, 1},
    {"panel border", {[] { set_panel_border(panel, 3); }, false}, 1},
    {"group setter", {[] { set_fill_colour(group, pack_colour(9, 9, 9)); }, false}, 1},
    {"creation", {[] { created = create_label(600, 500, 50, 50); }, false}, 1},
    {"attaching", {[] { attach_child(panel, created); }, false}, 1},
    {"removal", {[] { remove_object(list); }, false}, 1},
    {"image upload", {upload_panel_image, false}, 1},
    {"font size", {[] { set_font_size(30); }, false}, 1},
    {"font file", {[] { set_font_file(DEFAULT_FONT_PATH); }, false}, 1},
    {"resize", {[] { system_resize_window(g_system, 640, 480); }, false}, 1},
    {"clear colour", {[] { set_clear_colour(0, 255, 0, 0); }, false}, 1},
    {"mode switched and back", {[] {
       set_redraw_mode(REDRAW_ALWAYS);
       set_redraw_mode(REDRAW_ON_CHANGE);
     }, false}, 1},
    {"request", {request_redraw, false}, 1},
    {"unknown mode", {[] { set_redraw_mode(2); }, false}, 0},
    {"no change", {nothing, false}, 0},
    {"pushed event", {[] { push_admitted_type(SDL_USEREVENT); }, true}, 1},
    {"expose", {[] { push_admitted_type(SDL_VIDEOEXPOSE); }, true}, 1},
    {"several events", {[] {
       push_admitted_type(SDL_USEREVENT);
       push_admitted_type(SDL_KEYDOWN);
       push_admitted_type(SDL_VIDEOEXPOSE);
     }, true}, 1},
    // The hover's own user event is taken by the same pass.
    {"pointer enters", {[] { push(motion_event(20, 110)); }, true}, 1},
    {"callback's change", {[] {
       set_callback(button, ON_PRESS, retext_from_press);
       push(button_event(SDL_MOUSEBUTTONDOWN, 20, 110));
     }, true}, 1},
    // The pass that ran the callback draws for its event, the next one for the request.
    {"callback's request", {[] {
       set_callback(button, ON_HOVER, request_from_hover);
       push(button_event(SDL_MOUSEBUTTONUP, 20, 110));
     }, true}, 2},
};

TEST_F(Redraw, EachKindOfChangeDrawsItsFramesAndNoMore) {
  set_redraw_mode(REDRAW_ON_CHANGE);
  run({});  // the first frame of the process
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.name);
    run({c.step, {nothing, false}});
    // The loop waits at once, then after the change, then with nothing left to draw.
    EXPECT_EQ(frames_between_waits(), (std::vector<int>{c.frames, 0}));
  }
}

TEST_F(Redraw, AFrameDrawnOnChangeHasTheSamePixelsAsOneDrawnAlways) {
  capture_at_swap = true;
  set_redraw_mode(REDRAW_ON_CHANGE);
  run({});
  const std::vector<Rgba> before = swapped_frame;

  run({{[] {
         set_text(label, "changed");
         set_fill_colour(panel, pack_colour(0, 128, 0));
       }, false}});
  ASSERT_EQ(frames_between_waits(), (std::vector<int>{1}));
  const std::vector<Rgba> on_change = swapped_frame;
  EXPECT_NE(on_change, before) << "the change was drawn";

  set_redraw_mode(REDRAW_ALWAYS);
  push_admitted_type(SDL_QUIT);
  run_frame_loop();
  EXPECT_TRUE(swapped_frame == on_change) << "the same frame in both modes";
}

TEST_F(Redraw, RenderFrameCountsAsTheLastDrawnFrame) {
  set_redraw_mode(REDRAW_ON_CHANGE);
  run({});
  set_text(label, "drawn by hand");
  render_frame();
  const int drawn = swaps;
  run({});
  EXPECT_EQ(swaps_at_wait, (std::vector<int>{drawn})) << "nothing left to draw";
}

// The window opens without one in SetUp here: the interval must be set before it.
class SwapInterval : public WindowTest {
 protected:
  void SetUp() override {}
  static void open(int width = 800, int height = 600) {
    testing::internal::CaptureStdout();
    open_window(width, height, 32);
    testing::internal::GetCapturedStdout();
  }
  static void start() {
    start_system_quietly();
  }
};

struct IntervalCase {
  const char* name;
  int frames;
  const char* set;
};
constexpr IntervalCase kIntervals[] = {
    {"on", 1, "swap 1"},
    {"off", 0, "swap 0"},
    {"below 0 is off", -5, "swap 0"},
    {"every second frame", 2, "swap 2"},
};

TEST_F(SwapInterval, NeverSetLeavesSwapControlAlone) {
  start();
  open();
  system_resize_window(g_system, 640, 480);
  EXPECT_EQ(video_calls, (std::vector<std::string>{"mode", "mode"}));
}

TEST_F(SwapInterval, IsSetBeforeTheWindowOpensAndAgainForEachNewMode) {
  for (const IntervalCase& c : kIntervals) {
    SCOPED_TRACE(c.name);
    video_calls.clear();
    if (!g_system) start();
    set_swap_interval(c.frames);
    open();
    system_resize_window(g_system, 640, 480);
    EXPECT_EQ(video_calls, (std::vector<std::string>{c.set, "mode", c.set, "mode"}));
  }
  // Whether or not the driver has swap control, frames still draw and swap.
  render_frame();
  EXPECT_EQ(swaps, 1);
}

TEST_F(SwapInterval, SetAfterOpeningAppliesFromTheNextResize) {
  start();
  open();
  set_swap_interval(1);
  EXPECT_EQ(video_calls, (std::vector<std::string>{"mode"}));
  system_resize_window(g_system, 640, 480);
  EXPECT_EQ(video_calls, (std::vector<std::string>{"mode", "swap 1", "mode"}));
}

}  // namespace
