// bench/pointer_bench.cpp: one pointer event dispatched over N objects, as the event pump hands
// it on. The pointer rests on the first object and on no other, so each event pushes one user
// event; the queue is drained outside the clock, since SDL holds only 128.
#include <chrono>

#include "bench/support/bench.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t kPointerX = 30;
constexpr uint16_t kPointerY = 12;

int callback_calls = 0;
void count_callback() { ++callback_calls; }

// N buttons: the first in the top-left cell, under the pointer; the rest on the other cells.
// Piled, they take the window's cells over and over, so the cells near the pointer hold more of
// them as N grows; spread, they go on past the window, row after row, one to a cell, as on a
// page scrolled out of view.
struct PointerScene {
  int n = 0;
  bool callbacks = false;
  bool spread = false;
};
PointerScene scene;

constexpr int kPageColumns = 65535 / 60;

void build_scene(int n, bool callbacks, bool spread) {
  ObjectManager* const objects = &g_system->objects;
  if (scene.n != n || scene.spread != spread) {
    remove_all_objects(objects);
    scene = {};
    const Cell first = grid_cell(0, 60, 24);
    objects_create(objects, KIND_BUTTON, first.x, first.y, 60, 24);
    const int cells = (kWindowWidth / 60) * (kWindowHeight / 24);
    for (int i = 1; i < n; ++i) {
      const Cell cell = spread ? Cell{uint16_t(i % kPageColumns * 60), uint16_t(i / kPageColumns * 24)}
                               : grid_cell(1 + (i - 1) % (cells - 1), 60, 24);
      objects_create(objects, KIND_BUTTON, cell.x, cell.y, 60, 24);
    }
    scene.n = n;
    scene.spread = spread;
  }
  // Callbacks stay once set: the scenes with them come after those without.
  if (callbacks && !scene.callbacks) {
    const int32_t last = int32_t(objects->top_level.count);
    for (int32_t id = last - n + 1; id <= last; ++id) {
      objects_set_callback(objects, id, ON_HOVER, count_callback);
      objects_set_callback(objects, id, ON_PRESS, count_callback);
    }
    scene.callbacks = true;
  }
}

// Takes the events without pumping the display's: an event now costs less than a poll, which
// would make a benchmark's run as long as a poll per iteration.
void drain_queue() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
  }
}

template <class Dispatch>
void run_dispatch(benchmark::State& state, Dispatch&& dispatch) {
  start_bench_system();
  const int n = int(state.range(0));
  const bool callbacks = state.range(1) != 0;
  const bool spread = state.range(2) != 0;
  build_scene(n, callbacks, spread);
  drain_queue();
  callback_calls = 0;
  int64_t events = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    dispatch(events++);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    drain_queue();
  }
  state.counters["N"] = n;
  state.counters["callbacks"] = callbacks;
  state.counters["spread"] = spread;
  // Each event calls the callback of the one object under the pointer.
  if (callbacks && callback_calls != events) state.SkipWithError("callbacks were not called");
}

void pointer_motion(benchmark::State& state) {
  run_dispatch(state, [](int64_t) {
    objects_handle_motion(&g_system->objects, kPointerX, kPointerY);
  });
}

// Presses and releases by turns, so each event changes the state and calls its callback.
void pointer_button(benchmark::State& state) {
  run_dispatch(state, [](int64_t event) {
    const uint8_t type = event % 2 == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    objects_handle_button(&g_system->objects, kPointerX, kPointerY, SDL_BUTTON_LEFT, type);
  });
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"N", "callbacks", "spread"});
  for (int spread : {0, 1})
    for (int callbacks : {0, 1})
      for (int n : {100, 1000, 5000, 20000, 65535}) bench->Args({n, callbacks, spread});
}

}  // namespace

BENCHMARK(pointer_motion)->Name("pointer/motion")->Apply(sizes)->UseManualTime();
BENCHMARK(pointer_button)->Name("pointer/button")->Apply(sizes)->UseManualTime();
