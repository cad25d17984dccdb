// bench/frame_bench.cpp: what drawing costs per frame as the scene grows, in an 800 x 600 window.
// Every timed frame ends with glFinish: the driver may still be drawing when its calls return.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "bench/support/bench.h"
#include "render/text.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class SceneKind { text_buttons, plain_buttons, image_buttons, labels, lists };

constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 24;
// Ten lines of the 22-point font, 5 pixels apart, fit in this height.
constexpr int kListWidth = 160;
constexpr int kListHeight = 320;
constexpr int kLinesPerList = 10;

struct FrameScene {
  SceneKind kind;
  int n = 0;
};
FrameScene current{SceneKind::text_buttons, 0};

// A 32-bit image of the button's size: a gradient, opaque enough to pass the alpha test.
std::vector<uint8_t> button_pixels() {
  std::vector<uint8_t> pixels(size_t(kButtonWidth) * kButtonHeight * 4);
  for (int y = 0; y < kButtonHeight; ++y)
    for (int x = 0; x < kButtonWidth; ++x) {
      uint8_t* pixel = &pixels[(size_t(y) * kButtonWidth + x) * 4];
      pixel[0] = uint8_t(x * 4);
      pixel[1] = uint8_t(y * 10);
      pixel[2] = 160;
      pixel[3] = 255;
    }
  return pixels;
}

void build_buttons(int n, bool text, const ImageData* image) {
  for (int i = 0; i < n; ++i) {
    const Cell cell = grid_cell(i, kButtonWidth, kButtonHeight);
    const int32_t id = create_button(cell.x, cell.y, kButtonWidth, kButtonHeight);
    set_state_colours(id, pack_colour(200, 200, 200), pack_colour(230, 230, 230),
                      pack_colour(150, 150, 150));
    if (text) set_text(id, ("Btn " + std::to_string(i + 1)).c_str());
    if (image) objects_upload_button_images(&g_system->objects, id, image, image, image);
  }
}

void build_labels(int n) {
  for (int i = 0; i < n; ++i) {
    const Cell cell = grid_cell(i, kButtonWidth, kButtonHeight);
    const int32_t id = create_label(cell.x, cell.y, kButtonWidth, kButtonHeight);
    set_fill_colour(id, pack_colour(255, 255, 255));
    set_text(id, ("Lbl " + std::to_string(i + 1)).c_str());
  }
}

// n lines in n / 10 lists.
void build_lists(int n) {
  for (int i = 0; i < n / kLinesPerList; ++i) {
    const Cell cell = grid_cell(i, kListWidth, kListHeight);
    const int32_t id = create_list(cell.x, cell.y, kListWidth, kListHeight);
    set_fill_colour(id, pack_colour(255, 255, 255));
    for (int line = 0; line < kLinesPerList; ++line)
      add_list_line(id, ("Line " + std::to_string(i * kLinesPerList + line + 1)).c_str());
  }
}

void build_scene(SceneKind kind, int n) {
  open_bench_window();
  if (current.kind == kind && current.n == n) return;
  remove_all_objects(&g_system->objects, true);
  set_clear_colour(255, 255, 0, 0);
  const std::vector<uint8_t> pixels = button_pixels();
  const ImageData image{kButtonWidth, kButtonHeight, 32, pixels.data()};
  switch (kind) {
    case SceneKind::text_buttons: build_buttons(n, true, nullptr); break;
    case SceneKind::plain_buttons: build_buttons(n, false, nullptr); break;
    case SceneKind::image_buttons: build_buttons(n, false, &image); break;
    case SceneKind::labels: build_labels(n); break;
    case SceneKind::lists: build_lists(n); break;
  }
  current = {kind, n};
}

// One pass of the frame loop: clear, drain the queue, draw, count and swap.
void one_pass() {
  SDL_Event event;
  clear_screen();
  while (poll_event(&event)) {
  }
  render_frame();
  glFinish();
}

void report(benchmark::State& state, SceneKind kind, int n, const AllocationTally& tally) {
  state.counters["N"] = n;
  if (kind == SceneKind::lists) state.counters["lists"] = n / kLinesPerList;
  tally.report(state);
}

void frame_pass(benchmark::State& state, SceneKind kind) {
  const int n = int(state.range(0));
  build_scene(kind, n);
  one_pass();
  AllocationTally tally;
  for (auto _ : state) {
    const auto start = Clock::now();
    tally.begin();
    one_pass();
    tally.end();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  report(state, kind, n, tally);
}

// The drawing pass alone; the clear before it is finished outside the clock.
void frame_render(benchmark::State& state, SceneKind kind) {
  const int n = int(state.range(0));
  build_scene(kind, n);
  one_pass();
  AllocationTally tally;
  for (auto _ : state) {
    clear_screen();
    glFinish();
    const auto start = Clock::now();
    tally.begin();
    objects_render(&g_system->objects);
    glFinish();
    tally.end();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  report(state, kind, n, tally);
}

// One text of the text-button frame, piece by piece: rendered by SDL_ttf and released, as each
// text is every frame; and copied into the frame as the renderer copies it, then finished.
void text_piece_render(benchmark::State& state) {
  open_bench_window();
  AllocationTally tally;
  for (auto _ : state) {
    tally.begin();
    SDL_FreeSurface(TTF_RenderUTF8_Blended(g_system->objects.font, "Btn 500", SDL_Color{}));
    tally.end();
  }
  tally.report(state);
}

void text_piece_blit(benchmark::State& state) {
  open_bench_window();
  SDL_Surface* surface = TTF_RenderUTF8_Blended(g_system->objects.font, "Btn 500", SDL_Color{});
  glFinish();
  AllocationTally tally;
  for (auto _ : state) {
    const auto start = Clock::now();
    tally.begin();
    blit_text(surface, 100, 300);
    glFinish();
    tally.end();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  SDL_FreeSurface(surface);
  tally.report(state);
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

// The profiled runs of scripts/bench: passes over 1,000 text buttons, or over 1,000 plain ones
// with `--mode profile plain_buttons`, counted by callgrind from the first pass after the
// warm-up to the last. Prints how many passes were counted.
BENCH_MODE(profile) {
  constexpr int kWarmUpPasses = 2;
  constexpr int kPasses = 5;
  const bool plain = argc > 3 && std::string(argv[3]) == "plain_buttons";
  build_scene(plain ? SceneKind::plain_buttons : SceneKind::text_buttons, 1000);
  for (int i = 0; i < kWarmUpPasses; ++i) one_pass();
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < kPasses; ++i) one_pass();
  CALLGRIND_DUMP_STATS_AT("passes");
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("passes %d\n", kPasses);
  return 0;
}

BENCHMARK(text_piece_render)->Name("text_piece/ttf_render");
BENCHMARK(text_piece_blit)->Name("text_piece/blit_text")->UseManualTime();
BENCHMARK_CAPTURE(frame_pass, text_buttons, SceneKind::text_buttons)
    ->Name("text_buttons/pass")->Apply(sizes);
BENCHMARK_CAPTURE(frame_render, text_buttons, SceneKind::text_buttons)
    ->Name("text_buttons/render")->Apply(sizes);
BENCHMARK_CAPTURE(frame_pass, plain_buttons, SceneKind::plain_buttons)
    ->Name("drawing/plain_buttons_pass")->Apply(sizes);
BENCHMARK_CAPTURE(frame_pass, image_buttons, SceneKind::image_buttons)
    ->Name("drawing/image_buttons_pass")->Apply(sizes);
BENCHMARK_CAPTURE(frame_render, image_buttons, SceneKind::image_buttons)
    ->Name("drawing/image_buttons_render")->Apply(sizes);
BENCHMARK_CAPTURE(frame_pass, labels, SceneKind::labels)
    ->Name("drawing/labels_pass")->Apply(sizes);
BENCHMARK_CAPTURE(frame_render, labels, SceneKind::labels)
    ->Name("drawing/labels_render")->Apply(sizes);
BENCHMARK_CAPTURE(frame_pass, lists, SceneKind::lists)
    ->Name("drawing/lists_pass")->Apply(sizes);
BENCHMARK_CAPTURE(frame_render, lists, SceneKind::lists)
    ->Name("drawing/lists_render")->Apply(sizes);
