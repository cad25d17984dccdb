// bench/frame_bench.cpp: what drawing costs per frame as the scene grows, in an 800 x 600 window,
// drawn by the batched renderer, by the reference renderer it reproduces, and for text buttons by
// the bare-GL floor. Every timed frame ends with glFinish: the driver may still be drawing when
// its calls return.
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

#include "bench/floor.h"
#include "bench/support/bench.h"
#include "objects/lists.h"
#include "objects/tree.h"
#include "render/reference.h"
#include "render/text.h"

namespace {

using Clock = std::chrono::steady_clock;

enum class SceneKind {
  text_buttons,
  plain_buttons,
  image_buttons,
  labels,
  lists,
  clipped_text_buttons,
  two_font_buttons,  // every other text in a second font: a font change at every text
  entries,           // text buttons' twins as entries, the first focused: its caret drawn
};

constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 24;
// Ten lines of the 22-point font, 5 pixels apart, fit in this height.
constexpr int kListWidth = 160;
constexpr int kListHeight = 320;
constexpr int kLinesPerList = 10;

struct FrameScene {
  SceneKind kind;
  int n = 0;
  int serial = 0;  // counts the scenes built
};
FrameScene current{SceneKind::text_buttons, 0};

enum class Drawer { reference, batched, floor };


// The floor of the current scene, made when first drawn.
Floor floor_drawing{};
int floor_serial = -1;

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

void build_buttons(int n, bool text, const ImageData* image, bool clip = false) {
  for (int i = 0; i < n; ++i) {
    const Cell cell = grid_cell(i, kButtonWidth, kButtonHeight);
    const int32_t id = create_button(cell.x, cell.y, kButtonWidth, kButtonHeight);
    set_state_colours(id, pack_colour(200, 200, 200), pack_colour(230, 230, 230),
                      pack_colour(150, 150, 150));
    if (text) set_text(id, ("Btn " + std::to_string(i + 1)).c_str());
    if (image) objects_upload_button_images(&g_system->objects, id, image, image, image);
    // The texts from "Btn 100" on are wider than their buttons: each is cut at its edges.
    if (clip) set_clip(id, 1);
  }
}

// Entries in the text buttons' cells with texts of the same length, so the two compare; each
// entry's view measures its text, and the focused one draws its caret.
void build_entries(int n) {
  for (int i = 0; i < n; ++i) {
    const Cell cell = grid_cell(i, kButtonWidth, kButtonHeight);
    const int32_t id = create_entry(cell.x, cell.y, kButtonWidth, kButtonHeight);
    set_state_colours(id, pack_colour(200, 200, 200), pack_colour(230, 230, 230),
                      pack_colour(150, 150, 150));
    set_text(id, ("Ent " + std::to_string(i + 1)).c_str());
    if (i == 0) set_focus(id);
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
  remove_all_objects(&g_system->objects);
  set_clear_colour(255, 255, 0, 0);
  const std::vector<uint8_t> pixels = button_pixels();
  const ImageData image{kButtonWidth, kButtonHeight, 32, pixels.data()};
  switch (kind) {
    case SceneKind::text_buttons: build_buttons(n, true, nullptr); break;
    case SceneKind::clipped_text_buttons: build_buttons(n, true, nullptr, true); break;
    case SceneKind::two_font_buttons: {
      build_buttons(n, true, nullptr);
      const uint8_t second = open_font("/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf", 18);
      for (ObjectNode* node = list_first(&g_system->objects.top_level);
           node != list_end(&g_system->objects.top_level); node = tree_next(node))
        if (node->id % 2) set_object_font(int32_t(node->id), second);
      break;
    }
    case SceneKind::plain_buttons: build_buttons(n, false, nullptr); break;
    case SceneKind::image_buttons: build_buttons(n, false, &image); break;
    case SceneKind::labels: build_labels(n); break;
    case SceneKind::entries: build_entries(n); break;
    case SceneKind::lists: build_lists(n); break;
  }
  current = {kind, n, current.serial + 1};
}

void prepare(SceneKind kind, int n, Drawer drawer) {
  build_scene(kind, n);
  if (drawer != Drawer::floor || floor_serial == current.serial) return;
  free_floor(&floor_drawing);
  floor_drawing = make_floor(&g_system->objects);
  floor_serial = current.serial;
}

void draw_objects(Drawer drawer) {
  switch (drawer) {
    case Drawer::reference: objects_render_reference(&g_system->objects); break;
    case Drawer::batched: objects_render(&g_system->objects); break;
    case Drawer::floor: draw_floor(floor_drawing); break;
  }
}

// One pass of the frame loop: clear, drain the queue, draw, count and swap. The batched renderer's
// is the frame loop's own render_frame; the others draw in its place.
void one_pass(Drawer drawer = Drawer::batched) {
  SDL_Event event;
  clear_screen();
  while (poll_event(&event)) {
  }
  if (drawer == Drawer::batched) {
    render_frame();
  } else {
    draw_objects(drawer);
    system_count_frame(g_system);
    SDL_GL_SwapBuffers();
  }
  glFinish();
}

void report(benchmark::State& state, SceneKind kind, int n, const AllocationTally& tally) {
  state.counters["N"] = n;
  if (kind == SceneKind::lists) state.counters["lists"] = n / kLinesPerList;
  tally.report(state);
}

// Times `frame` over the scene, with its allocations counted. The first pass of a scene renders
// its texts; the timed ones find them drawn before. `before` runs outside the clock.
template <class Before, class Frame>
void timed_frames(benchmark::State& state, SceneKind kind, Drawer drawer, Before before,
                  Frame frame) {
  const int n = int(state.range(0));
  prepare(kind, n, drawer);
  one_pass(drawer);
  AllocationTally tally;
  for (auto _ : state) {
    before();
    const auto start = Clock::now();
    tally.begin();
    frame();
    tally.end();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  report(state, kind, n, tally);
}

void frame_pass(benchmark::State& state, SceneKind kind, Drawer drawer) {
  timed_frames(state, kind, drawer, [] {}, [drawer] { one_pass(drawer); });
}

// The drawing pass alone; the clear before it is finished outside the clock.
void frame_render(benchmark::State& state, SceneKind kind, Drawer drawer) {
  timed_frames(
      state, kind, drawer,
      [] {
        clear_screen();
        glFinish();
      },
      [drawer] {
        draw_objects(drawer);
        glFinish();
      });
}

// objects_render of N text buttons whose texts are all new in every frame, as scores and timers
// are: before each frame, outside the clock, every button is given a text that no frame has drawn
// ("Btn " and a number counting on from N + 1, a digit or two longer than the unchanged ones). The
// texts are written into the buttons as objects_set_text writes them, but through nodes walked
// once: finding each button by its identifier walks the store, N times over.
void frame_render_changing(benchmark::State& state) {
  uint64_t next = uint64_t(state.range(0)) + 1;
  std::vector<TextBlock*> blocks;
  timed_frames(
      state, SceneKind::text_buttons, Drawer::batched,
      [&next, &blocks] {
        if (blocks.empty()) {
          ObjectManager* objects = &g_system->objects;
          for (ObjectNode* node = list_first(&objects->top_level);
               node != list_end(&objects->top_level); node = tree_next(node))
            if (TextBlock* block = text_block(node)) blocks.push_back(block);
        }
        for (TextBlock* block : blocks)
          std::snprintf(block->text, TEXT_FIELD_SIZE, "Btn %llu",
                        static_cast<unsigned long long>(next++));
        clear_screen();
        glFinish();
      },
      [] {
        draw_objects(Drawer::batched);
        glFinish();
      });
  // The scene's texts are not its own any more: the next benchmark builds it again.
  current.n = 0;
}

// A pass of the frame loop itself after one text set, in either mode: the change mark costs the
// setter a store, and the pass that draws for it is the pass of a loop that draws always.
void change_and_pass() {
  static bool flip = false;
  flip = !flip;
  const ObjectNode* first = list_first(&g_system->objects.top_level);
  set_text(int32_t(first->id), flip ? "Btn A" : "Btn 1");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  run_frame_loop();
  glFinish();
}

// One list of N lines, 160 x 320 (ten lines fit), each frame after a wheel step taken through the
// queue, down to the last line and back up; the drawing pass timed: a list that scrolls queues only the lines it shows,
// so 255 lines draw in the time of ten. `scrolls` false: today's plain list, every line drawn
// running past its bottom edge, the wheel pressing it instead.
void wheeled_list(benchmark::State& state, bool scrolls) {
  const int n = int(state.range(0));
  open_bench_window();
  remove_all_objects(&g_system->objects);
  current = {SceneKind::lists, -1, current.serial + 1};  // the next scene is built anew
  set_clear_colour(255, 255, 0, 0);
  const int32_t id = create_list(10, 10, kListWidth, kListHeight);
  set_fill_colour(id, pack_colour(255, 255, 255));
  for (int line = 0; line < n; ++line)
    add_list_line(id, ("Line " + std::to_string(line + 1)).c_str());
  if (scrolls) set_list_selectable(id, 1);
  auto wheel = [](uint8_t button) {
    for (uint8_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.button.type = type;
      event.button.button = button;
      event.button.x = 50;
      event.button.y = 50;
      SDL_PushEvent(&event);
    }
  };
  one_pass();
  uint8_t direction = SDL_BUTTON_WHEELDOWN;
  int steps = 0;
  AllocationTally tally;
  for (auto _ : state) {
    if (++steps == n) {
      steps = 0;
      direction = direction == SDL_BUTTON_WHEELDOWN ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
    }
    // The step is taken and the screen cleared outside the clock: the drawing pass alone is timed.
    wheel(direction);
    SDL_Event event;
    while (poll_event(&event)) {
    }
    clear_screen();
    glFinish();
    const auto start = Clock::now();
    tally.begin();
    objects_render(&g_system->objects);
    glFinish();
    tally.end();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["N"] = n;
  tally.report(state);
}

void pass_after_change(benchmark::State& state, int mode) {
  open_bench_window();
  set_redraw_mode(mode);
  timed_frames(state, SceneKind::text_buttons, Drawer::batched, [] {}, change_and_pass);
  set_redraw_mode(REDRAW_ALWAYS);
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

constexpr const char* kDrawerNames[] = {"reference", "batched", "floor"};

Drawer drawer_named(const char* name) {
  for (int i = 0; i < 3; ++i)
    if (std::string(name) == kDrawerNames[i]) return Drawer(i);
  return Drawer::batched;
}

// One child process per drawer and N reports what the process keeps resident once it has drawn
// ten passes of N text buttons: the reference's surfaces come and go, the batched renderer's
// texts stay in its texture, the floor's in its own.
void resident(benchmark::State& state, Drawer drawer) {
  const std::string n = std::to_string(state.range(0));
  for (auto _ : state) {
    std::string report;
    const int status = run_self({"resident", kDrawerNames[int(drawer)], n.c_str()}, &report);
    long rss_kib = 0, anonymous_kib = 0;
    if (status != 0 || std::sscanf(report.c_str(), "%ld %ld", &rss_kib, &anonymous_kib) != 2)
      return state.SkipWithError("the resident process failed");
    state.counters["N"] = double(state.range(0));
    state.counters["rss_kib"] = double(rss_kib);
    state.counters["anonymous_kib"] = double(anonymous_kib);
  }
}

// One frame of N text buttons after a first one, objects_render alone, with the origin of each
// allocation of the drawing thread: inside the GL driver, or anywhere else.
void allocation_origins(benchmark::State& state, Drawer drawer) {
  const int n = int(state.range(0));
  prepare(SceneKind::text_buttons, n, drawer);
  one_pass(drawer);
  for (auto _ : state) {
    clear_screen();
    glFinish();
    start_counting_allocations(true);
    draw_objects(drawer);
    glFinish();
    const AllocCounts counted = stop_counting_allocations();
    state.counters["N"] = n;
    state.counters["main_allocs"] = double(counted.main_calls);
    state.counters["outside_driver_allocs"] = double(counted.outside_driver);
  }
}

// Every frame benchmark: the whole pass and objects_render alone with the batched renderer,
// objects_render with the reference, and for text buttons the reference's whole pass and the
// floor. The families are named scene/what[_drawer].
const bool registered = [] {
  struct Family {
    const char* name;
    void (*measure)(benchmark::State&, SceneKind, Drawer);
    SceneKind kind;
    Drawer drawer;
  };
  const Family families[] = {
      {"text_buttons/pass", frame_pass, SceneKind::text_buttons, Drawer::batched},
      {"text_buttons/pass_reference", frame_pass, SceneKind::text_buttons, Drawer::reference},
      {"text_buttons/render", frame_render, SceneKind::text_buttons, Drawer::batched},
      {"text_buttons/render_reference", frame_render, SceneKind::text_buttons, Drawer::reference},
      {"text_buttons/render_floor", frame_render, SceneKind::text_buttons, Drawer::floor},
      {"text_buttons/pass_clipped", frame_pass, SceneKind::clipped_text_buttons, Drawer::batched},
      {"text_buttons/render_clipped", frame_render, SceneKind::clipped_text_buttons,
       Drawer::batched},
      {"text_buttons/render_clipped_reference", frame_render, SceneKind::clipped_text_buttons,
       Drawer::reference},
      {"text_buttons/render_two_fonts", frame_render, SceneKind::two_font_buttons,
       Drawer::batched},
      {"text_buttons/render_two_fonts_reference", frame_render, SceneKind::two_font_buttons,
       Drawer::reference},
  };
  for (const Family& family : families)
    benchmark::RegisterBenchmark(family.name, [family](benchmark::State& state) {
      family.measure(state, family.kind, family.drawer);
    })->Apply(sizes);
  benchmark::RegisterBenchmark("text_buttons/render_changing", frame_render_changing)
      ->Apply(sizes);
  // Distinct texts, more than the texture of kept texts holds past about 10,000, drawn in the
  // same order every frame; unchanged, and all new in every frame.
  const auto distinct = [](benchmark::internal::Benchmark* bench) {
    for (int n : {1000, 2000, 4000, 8000, 16000, 32000, 65535}) bench->Arg(n);
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  benchmark::RegisterBenchmark("distinct_texts/render", [](benchmark::State& state) {
    frame_render(state, SceneKind::text_buttons, Drawer::batched);
  })->Apply(distinct);
  benchmark::RegisterBenchmark("distinct_texts/render_changing", frame_render_changing)
      ->Apply(distinct);
  benchmark::RegisterBenchmark("text_buttons/pass_after_change_always", [](benchmark::State& state) {
    pass_after_change(state, REDRAW_ALWAYS);
  })->Apply(sizes);
  benchmark::RegisterBenchmark("text_buttons/pass_after_change_on_change",
                               [](benchmark::State& state) {
                                 pass_after_change(state, REDRAW_ON_CHANGE);
                               })
      ->Apply(sizes);
  struct Scene {
    const char* name;
    SceneKind kind;
  };
  const Scene scenes[] = {{"plain_buttons", SceneKind::plain_buttons},
                          {"image_buttons", SceneKind::image_buttons},
                          {"labels", SceneKind::labels},
                          {"entries", SceneKind::entries},
                          {"lists", SceneKind::lists}};
  for (const Scene& scene : scenes) {
    const std::string family = std::string("drawing/") + scene.name;
    const SceneKind kind = scene.kind;
    benchmark::RegisterBenchmark((family + "_pass").c_str(), [kind](benchmark::State& state) {
      frame_pass(state, kind, Drawer::batched);
    })->Apply(sizes);
    benchmark::RegisterBenchmark((family + "_render").c_str(), [kind](benchmark::State& state) {
      frame_render(state, kind, Drawer::batched);
    })->Apply(sizes);
    benchmark::RegisterBenchmark((family + "_render_reference").c_str(),
                                 [kind](benchmark::State& state) {
                                   frame_render(state, kind, Drawer::reference);
                                 })
        ->Apply(sizes);
  }
  // One list, scrolled by the wheel in every frame, beside today's static lists above.
  for (bool scrolls : {true, false})
    benchmark::RegisterBenchmark(scrolls ? "lists/wheeled_selectable_render"
                                         : "lists/wheeled_plain_render",
                                 [scrolls](benchmark::State& state) {
                                   wheeled_list(state, scrolls);
                                 })
        ->Arg(10)->Arg(255)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (Drawer drawer : {Drawer::reference, Drawer::batched, Drawer::floor}) {
    const std::string name = kDrawerNames[int(drawer)];
    benchmark::RegisterBenchmark(("memory/resident_" + name).c_str(),
                                 [drawer](benchmark::State& state) { resident(state, drawer); })
        ->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("origin/allocations_" + name).c_str(),
                                 [drawer](benchmark::State& state) {
                                   allocation_origins(state, drawer);
                                 })
        ->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

// The profiled runs of scripts/bench: `--mode profile SCENE DRAWER [N]` passes over N text
// buttons (SCENE text_buttons) or plain ones (plain_buttons), 1,000 unless N is given, drawn by
// the reference or the batched renderer or the floor, counted by callgrind from the first pass
// after the warm-up to the last. Prints how many passes were counted.
BENCH_MODE(profile) {
  constexpr int kWarmUpPasses = 5;
  constexpr int kPasses = 5;
  const bool plain = argc > 3 && std::string(argv[3]) == "plain_buttons";
  const Drawer drawer = argc > 4 ? drawer_named(argv[4]) : Drawer::batched;
  const int n = argc > 5 ? std::atoi(argv[5]) : 1000;
  prepare(plain ? SceneKind::plain_buttons : SceneKind::text_buttons, n, drawer);
  for (int i = 0; i < kWarmUpPasses; ++i) one_pass(drawer);
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < kPasses; ++i) one_pass(drawer);
  CALLGRIND_DUMP_STATS_AT("passes");
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("passes %d\n", kPasses);
  return 0;
}

// `--mode profile_change always|on_change N`: as profile, passes of the frame loop over N text
// buttons, each after one text set, in that redraw mode.
BENCH_MODE(profile_change) {
  if (argc < 5) return 2;
  open_bench_window();
  set_redraw_mode(std::string(argv[3]) == "on_change" ? REDRAW_ON_CHANGE : REDRAW_ALWAYS);
  prepare(SceneKind::text_buttons, std::atoi(argv[4]), Drawer::batched);
  for (int i = 0; i < 5; ++i) change_and_pass();
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < 5; ++i) change_and_pass();
  CALLGRIND_DUMP_STATS_AT("passes");
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("passes 5\n");
  return 0;
}

// `--mode resident DRAWER N`: prints VmRSS and its anonymous part, in KiB, after ten passes.
BENCH_MODE(resident) {
  if (argc < 5) return 2;
  const Drawer drawer = drawer_named(argv[3]);
  open_bench_window();
  prepare(SceneKind::text_buttons, std::atoi(argv[4]), drawer);
  for (int i = 0; i < 10; ++i) one_pass(drawer);
  std::printf("%ld %ld\n", resident_kib(), resident_parts().anonymous_kib);
  std::fflush(stdout);
  return 0;
}

BENCHMARK(text_piece_render)->Name("text_piece/ttf_render");
BENCHMARK(text_piece_blit)->Name("text_piece/blit_text")->UseManualTime();
