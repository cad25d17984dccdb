// bench/startup_bench.cpp: start-up as a whole process, and the memory it keeps. Each measured
// process is this binary again, started with --mode.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/bench.h"

namespace {

using Clock = std::chrono::steady_clock;

double elapsed_ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The whole process: exec, libraries, create_system, open_window, shut-down, exit.
void startup_process(benchmark::State& state) {
  for (auto _ : state)
    if (run_self({"start"}, nullptr) != 0) state.SkipWithError("the start-up process failed");
}

// The whole process again, with N buttons created and styled one by one by identifier, as an
// application builds its screen: text, colours, borders and a callback each.
void startup_styled(benchmark::State& state) {
  const std::string n = std::to_string(state.range(0));
  for (auto _ : state)
    if (run_self({"styled", n.c_str()}, nullptr) != 0)
      state.SkipWithError("the start-up process failed");
  state.counters["N"] = double(state.range(0));
}

// One child reports what start-up keeps resident and what a full pool of buttons adds to it.
void startup_memory(benchmark::State& state) {
  for (auto _ : state) {
    std::string report;
    const int status = run_self({"memory"}, &report);
    constexpr const char* kNames[] = {"create_system_ms", "open_window_ms",    "rss_startup_kib",
                                      "rss_llvm_kib",     "rss_gl_driver_kib", "rss_files_kib",
                                      "rss_anonymous_kib", "rss_full_pool_kib", "record_kib",
                                      "payload_kib"};
    const char* cursor = report.c_str();
    for (const char* name : kNames) {
      char* end;
      const double value = std::strtod(cursor, &end);
      if (status != 0 || end == cursor)
        return state.SkipWithError("the memory process failed");
      state.counters[name] = value;
      cursor = end;
    }
  }
}

// One child resizes a window of the system 100 times, another a window of SDL alone, between
// 800 x 600 and 640 x 480, each drawing a frame at every size: what each leaves on the heap (the
// GL driver's allocations included) and in textures that nothing holds.
void resize_memory(benchmark::State& state, const char* who) {
  for (auto _ : state) {
    std::string report;
    long heap_kib = 0, textures = 0;
    if (run_self({"resizes", who}, &report) != 0 ||
        std::sscanf(report.c_str(), "%ld %ld", &heap_kib, &textures) != 2)
      return state.SkipWithError("the resizing process failed");
    state.counters["heap_growth_kib"] = double(heap_kib);
    state.counters["textures_left"] = double(textures);
  }
}

long heap_bytes() {
  const struct mallinfo2 info = mallinfo2();
  return long(info.uordblks + info.hblkhd);
}

int live_textures() {
  int alive = 0;
  for (GLuint name = 1; name <= 4096; ++name) alive += glIsTexture(name) ? 1 : 0;
  return alive;
}

}  // namespace

BENCH_MODE(start) {
  create_system();
  open_window(kWindowWidth, kWindowHeight, 32);
  shutdown_system();
  return 0;
}

void pressed() {}

BENCH_MODE(styled) {
  const int n = argc > 3 ? std::atoi(argv[3]) : 0;
  without_console([] { create_system(); });
  without_console([] { open_window(kWindowWidth, kWindowHeight, 32); });
  for (int i = 0; i < n; ++i) {
    const Cell cell = grid_cell(i, 60, 24);
    const int32_t id = create_button(cell.x, cell.y, 60, 24);
    if (!id) return 1;
    set_text(id, "OK");
    set_state_colours(id, pack_colour(200, 200, 200), pack_colour(230, 230, 255),
                      pack_colour(120, 120, 160));
    set_state_borders(id, 1, 2, 2);
    set_callback(id, ON_PRESS, pressed);
  }
  shutdown_system();
  return 0;
}

// Prints: create_system ms, open_window ms, VmRSS after start-up and its parts by mapping, VmRSS
// with every object node in use by a button, the system record's size and the buttons'
// payloads, all sizes in KiB.
BENCH_MODE(memory) {
  auto since = Clock::now();
  without_console([] { create_system(); });
  const double create_ms = elapsed_ms(since);
  since = Clock::now();
  without_console([] { open_window(kWindowWidth, kWindowHeight, 32); });
  const double window_ms = elapsed_ms(since);
  const long startup_kib = resident_kib();
  const ResidentParts parts = resident_parts();
  int created = 0;
  for (int i = 0; objects_create(&g_system->objects, KIND_BUTTON, 0, 0, 60, 24) != 0; ++i)
    ++created;
  const long full_kib = resident_kib();
  std::printf("%.3f %.3f %ld %ld %ld %ld %ld %ld %.1f %.1f\n", create_ms, window_ms, startup_kib,
              parts.llvm_kib, parts.driver_kib, parts.other_files_kib, parts.anonymous_kib,
              full_kib, sizeof(NuvraSystem) / 1024.0, created * sizeof(ButtonData) / 1024.0);
  std::fflush(stdout);
  shutdown_system();
  return created == int(OBJECT_POOL_SIZE) ? 0 : 1;
}

// The driver that drew the figures, for the record of the machine.
BENCH_MODE(gl_info) {
  without_console([] {
    create_system();
    open_window(kWindowWidth, kWindowHeight, 32);
  });
  std::printf("%s\n%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  std::fflush(stdout);
  shutdown_system();
  return 0;
}

// `--mode resizes nuvra|sdl`: prints the heap's growth in KiB over 100 resizes, and the textures
// they added.
BENCH_MODE(resizes) {
  constexpr int kResizes = 100;
  const bool bare = argc > 3 && std::string(argv[3]) == "sdl";
  SDL_Surface* screen = nullptr;
  const auto frame = [bare](int width, int height) {
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!bare) objects_render(&g_system->objects);
    SDL_GL_SwapBuffers();
  };
  if (bare) {
    SDL_Init(SDL_INIT_VIDEO);
    // The flags open_window sets.
    screen = SDL_SetVideoMode(kWindowWidth, kWindowHeight, 32,
                              SDL_HWSURFACE | SDL_OPENGLBLIT | SDL_RESIZABLE);
    if (!screen) return 1;
  } else {
    open_bench_window();
    for (int i = 0; i < 100; ++i) {
      const Cell cell = grid_cell(i, 60, 24);
      set_text(create_button(cell.x, cell.y, 60, 24), ("Btn " + std::to_string(i + 1)).c_str());
    }
  }
  frame(kWindowWidth, kWindowHeight);
  const long heap_before = heap_bytes();
  const int textures_before = live_textures();
  for (int i = 0; i < kResizes; ++i) {
    const int width = i % 2 ? kWindowWidth : 640, height = i % 2 ? kWindowHeight : 480;
    if (bare)
      screen = SDL_SetVideoMode(width, height, 32, screen->flags);
    else
      system_resize_window(g_system, uint16_t(width), uint16_t(height));
    frame(width, height);
  }
  std::printf("%ld %d\n", (heap_bytes() - heap_before) / 1024, live_textures() - textures_before);
  std::fflush(stdout);
  if (bare)
    SDL_Quit();
  else
    shutdown_system();
  return 0;
}

BENCHMARK_CAPTURE(resize_memory, nuvra, "nuvra")
    ->Name("memory/resizes_nuvra")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resize_memory, sdl, "sdl")
    ->Name("memory/resizes_bare_sdl")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(startup_process)->Name("startup/process")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(startup_styled)
    ->Name("startup/styled")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(65535)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(startup_memory)->Name("startup/memory")->Iterations(1)->Unit(benchmark::kMillisecond);
