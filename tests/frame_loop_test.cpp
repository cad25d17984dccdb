// The event pump, one frame, and the frame loop, driven through SDL's own queue.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nuvra.h"
#include "tests/support/events.h"
#include "tests/support/interpose.h"
#include "tests/support/window.h"

namespace {
int swaps = 0;
// When set, each swap first reads the back buffer inside and outside the label at (10, 20).
bool probe_at_swap = false;
std::vector<Rgba> swapped_pixels;

// What the pointer callbacks saw: the frames drawn so far and the window's width at that moment.
std::vector<std::string> seen;
void note(const char* what) {
  seen.push_back(std::string(what) + " frames=" + std::to_string(g_system->frame_count) +
                 " width=" + std::to_string(system_get_screen_width(g_system)));
}
void noted_hover() { note("hover"); }
void noted_press() { note("press"); }
void noted_leave() { note("leave"); }
}  // namespace

NUVRA_ORIGINAL_OF(SDL_GL_SwapBuffers);

// Counts the swaps the framework asks for on their way to SDL's own function.
extern "C" void NUVRA_REPLACED(SDL_GL_SwapBuffers)() {
  static const auto sdl_swap = NUVRA_ORIGINAL(SDL_GL_SwapBuffers);
  ++swaps;
  if (probe_at_swap) swapped_pixels = {pixel_at(50, 40), pixel_at(200, 200)};
  sdl_swap();
}

namespace {

// Frames are counted by drawing alone, and the queue starts without what opening the window left.
class FrameLoop : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stop_frame_rate_tick();
    SDL_Event stray;
    while (SDL_PollEvent(&stray)) {
    }
  }

  static int queued() {
    SDL_Event waiting[64];
    return SDL_PeepEvents(waiting, 64, SDL_PEEKEVENT, SDL_ALLEVENTS);
  }
  static uint32_t frames() { return g_system->frame_count; }
  // The window's width and height, then the viewport's.
  static std::vector<int> size() {
    const std::vector<int> box = viewport();
    return {system_get_screen_width(g_system), system_get_screen_height(g_system), box[2], box[3]};
  }
};

TEST_F(FrameLoop, EachFrameIsCountedAndSwappedOnce) {
  EXPECT_EQ(frames(), 0u);
  render_frame();
  EXPECT_EQ(frames(), 1u);
  EXPECT_EQ(swaps, 1);
  system_render_frame(g_system);
  EXPECT_EQ(frames(), 2u);
  EXPECT_EQ(swaps, 2);

  // A pass with nothing but the quit in its queue.
  push_type(SDL_QUIT);
  run_frame_loop();
  EXPECT_EQ(frames(), 3u);
  EXPECT_EQ(swaps, 3);
}

TEST_F(FrameLoop, PollTakesOneEventAtATimeAndIgnoresTheUnhandled) {
  SDL_Surface* const screen = g_system->screen;
  push_key(SDLK_a);
  push_type(SDL_USEREVENT);
  push_type(SDL_KEYUP);
  push_type(SDL_ACTIVEEVENT);

  SDL_Event event{};
  std::vector<int> taken;
  while (poll_event(&event) == 1) {
    taken.push_back(event.type);
    if (event.type == SDL_KEYDOWN) {
      EXPECT_EQ(event.key.keysym.sym, SDLK_a) << "the caller's copy";
    }
  }
  EXPECT_EQ(taken, (std::vector<int>{SDL_KEYDOWN, SDL_USEREVENT, SDL_KEYUP, SDL_ACTIVEEVENT}));
  EXPECT_EQ(queued(), 0);
  EXPECT_EQ(poll_event(&event), 0);
  EXPECT_EQ(g_system->screen, screen);
  EXPECT_EQ(size(), (std::vector<int>{800, 600, 800, 600}));
  EXPECT_EQ(frames(), 0u) << "the pump draws nothing";
  EXPECT_EQ(swaps, 0);
}

struct PumpedResize {
  const char* name;
  int width, height;
  int shown_width, shown_height;
};
constexpr PumpedResize kPumpedResizes[] = {
    {"plain", 640, 480, 640, 480},
    {"cut to 16 bits", 65536 + 700, 65536 + 500, 700, 500},
};

TEST_F(FrameLoop, ResizeEventResizesWithinThePassThatTakesIt) {
  for (const PumpedResize& c : kPumpedResizes) {
    SCOPED_TRACE(c.name);
    const uint32_t before = frames();
    push_resize(c.width, c.height);
    push_type(SDL_QUIT);
    run_frame_loop();
    EXPECT_EQ(frames(), before + 1);
    EXPECT_EQ(size(), (std::vector<int>{c.shown_width, c.shown_height, c.shown_width,
                                        c.shown_height}));
  }
}

TEST_F(FrameLoop, QueuedEventsAreDispatchedInQueueOrderInOnePass) {
  push_resize(640, 480);
  push_key(SDLK_b);
  push_resize(720, 400);
  push_type(SDL_QUIT);
  run_frame_loop();
  EXPECT_EQ(size(), (std::vector<int>{720, 400, 720, 400})) << "the last resize wins";
  EXPECT_EQ(frames(), 1u);
}

TEST_F(FrameLoop, QuitStillLetsTheRestOfTheQueueThroughAndOneMoreFrame) {
  push_type(SDL_QUIT);
  push_type(SDL_MOUSEMOTION);
  push_resize(640, 480);
  push_type(SDL_USEREVENT);
  run_frame_loop();
  EXPECT_EQ(frames(), 1u);
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(size(), (std::vector<int>{640, 480, 640, 480}));
  EXPECT_EQ(queued(), 0);

  // One pass per run however long the queue, and no pass without a quit left over.
  for (int i = 0; i < 5; ++i) push_key(SDLK_c);
  push_type(SDL_QUIT);
  push_type(SDL_QUIT);
  run_frame_loop();
  EXPECT_EQ(frames(), 2u);
  EXPECT_EQ(swaps, 2);
  EXPECT_EQ(queued(), 0);
}

TEST_F(FrameLoop, PointerEventsReachTheObjectsInQueueOrderBeforeTheFrame) {
  const int32_t button = create_button(10, 20, 100, 50);
  set_callback(button, ON_HOVER, noted_hover);
  set_callback(button, ON_PRESS, noted_press);
  set_callback(button, ON_LEAVE, noted_leave);
  seen.clear();
  push_motion(30, 30);
  push_button(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT);
  push_resize(640, 480);
  push_button(SDL_MOUSEBUTTONUP, 30, 30, SDL_BUTTON_RIGHT);
  push_motion(300, 300);
  push_type(SDL_QUIT);
  push_motion(40, 40);  // after the quit, still dispatched in the same pass
  run_frame_loop();
#ifdef _WIN32
  // SDL's Windows driver queues a motion of its own to where the real pointer is (off the
  // window) when the resized window becomes active again, after the test's events.
  if (seen.size() == 6 && seen.back() == "leave frames=0 width=640") seen.pop_back();
#endif
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "hover frames=0 width=800", "press frames=0 width=800",
                      "hover frames=0 width=640", "leave frames=0 width=640",
                      "hover frames=0 width=640"}));
  EXPECT_EQ(frames(), 1u);
  EXPECT_EQ(queued(), 0) << "the user events the handlers pushed were drained too";
}

// A frame is drawn over the cleared window before it is swapped.
TEST_F(FrameLoop, TheSwappedFrameShowsTheObjects) {
  set_clear_colour(0, 0, 255, 0);
  set_fill_colour(create_label(10, 20, 100, 50), pack_colour(255, 0, 0));
  probe_at_swap = true;
  push_type(SDL_QUIT);
  run_frame_loop();
  EXPECT_EQ(swapped_pixels, (std::vector<Rgba>{rgb(255, 0, 0), rgb(0, 0, 255)}));
}

}  // namespace
