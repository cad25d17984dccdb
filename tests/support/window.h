// tests/support/window.h: a real window for the tests that draw or take input, and its pixels read
// back in the objects' coordinates (origin at the top-left, y growing downward).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};
void PrintTo(const Rgba& colour, std::ostream* out);

// An opaque colour: the window has no alpha bits, so it reads back with alpha 255.
constexpr Rgba rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }

// What create_system writes on success: its progress text and "완료", CP949, and a line end.
extern const char kStartupLine[];

// Creates the system without a window, its start-up text kept off the test's output: the pointer
// and key handlers need SDL's queue, not a display.
void start_system_quietly();
// Creates the system and opens a window with open_window; returns what they wrote on the console.
std::string open_test_window(int width = 800, int height = 600);

// Stops SDL's timer, and with it the frame-rate tick, so frame_count changes only by drawing.
void stop_frame_rate_tick();

// Both read the back buffer, so they see the frame being drawn before it is swapped.
Rgba pixel_at(int x, int y);
// Rows from the top, each from left to right.
std::vector<Rgba> pixels_in(int x, int y, int width, int height);

// The GL viewport: x, y, width, height.
std::vector<int> viewport();

// Mesa's software rasteriser takes a resized window's new size only at the next swap: call this
// after a resize and before drawing what is to be read back.
void take_new_window_size();

// What keeps the window at one size where the user sees it, in its size hints on the X server
// (a window manager follows them): empty when it may take other sizes.
std::string size_lock();

// For a child scenario with a window of its own: writes "ready" and a line end, then waits for
// SDL_QUIT. 0 once it came, 3 when SDL's queue failed first.
int say_ready_and_wait_for_quit();

// Before shutting SDL down: it would unload the GL driver it loaded, and leaks the driver keeps
// until exit would then be reported from an unnamed module, out of reach of the suppressions for
// system libraries. Windows programs are linked statically: nothing is unloaded.
void keep_libraries_loaded();

// A fresh process-wide system with an 800 x 600 window for each test.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string report_;  // the console's text from start-up and open_window
};
