// bench/store_bench.cpp: what the object store costs as it fills: creating, finding, a group
// setter, removing. A bare store: no SDL, no window.
#include <chrono>

#include "bench/support/bench.h"

namespace {

using Clock = std::chrono::steady_clock;

void create_buttons(ObjectManager* objects, int count) {
  for (int i = 0; i < count; ++i) {
    const Cell cell = grid_cell(i, 60, 24);
    objects_create(objects, KIND_BUTTON, cell.x, cell.y, 60, 24);
  }
}

void report_n(benchmark::State& state, int n) {
  state.counters["N"] = n;
  state.SetComplexityN(n);
}

// Creation only: the store is emptied again outside the clock.
void store_create(benchmark::State& state) {
  const int n = int(state.range(0));
  NuvraSystem* store = make_bare_store();
  AllocationTally tally;
  for (auto _ : state) {
    const auto start = Clock::now();
    tally.begin();
    create_buttons(&store->objects, n);
    tally.end();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    remove_all_objects(&store->objects);
  }
  free_bare_store(store);
  report_n(state, n);
  tally.report(state);
}

// The first and the last object created: the first and the last in traversal order.
void find_one(benchmark::State& state, bool last) {
  const int n = int(state.range(0));
  NuvraSystem* store = make_bare_store();
  create_buttons(&store->objects, n);
  const int32_t count = int32_t(store->objects.top_level.count);
  const int32_t id = last ? count : count - n + 1;
  for (auto _ : state) benchmark::DoNotOptimize(objects_find(&store->objects, id));
  free_bare_store(store);
  report_n(state, n);
}
void store_find_first(benchmark::State& state) { find_one(state, false); }
void store_find_last(benchmark::State& state) { find_one(state, true); }

// The setter the group benchmarks time, with a new colour each time.
void set_colours_repeatedly(benchmark::State& state, ObjectManager* objects, int32_t group) {
  uint32_t colour = 0;
  for (auto _ : state) {
    ++colour;
    objects_set_state_colours(objects, group, colour, colour, colour);
  }
}

// M members spread evenly over N objects: the worst case, each member's records on pages of
// their own.
void store_group_setter(benchmark::State& state) {
  const int members = int(state.range(0));
  const int n = int(state.range(1));
  NuvraSystem* store = make_bare_store();
  ObjectManager* const objects = &store->objects;
  create_buttons(objects, n);
  const int32_t group = objects_create_group(objects);
  for (int i = 0; i < members; ++i)
    objects_add_to_group(objects, group, int32_t(1 + int64_t(i) * n / members));
  set_colours_repeatedly(state, objects, group);
  free_bare_store(store);
  report_n(state, n);
  state.counters["M"] = members;
}

// M members created one after another, as an application makes a group's buttons, halfway
// through the making of N objects.
void store_group_setter_together(benchmark::State& state) {
  const int members = int(state.range(0));
  const int n = int(state.range(1));
  NuvraSystem* store = make_bare_store();
  ObjectManager* const objects = &store->objects;
  create_buttons(objects, (n - members) / 2);
  const int32_t group = objects_create_group(objects);
  for (int i = 0; i < members; ++i) {
    const Cell cell = grid_cell(i, 60, 24);
    objects_add_to_group(objects, group, objects_create(objects, KIND_BUTTON, cell.x, cell.y, 60, 24));
  }
  create_buttons(objects, n - members - (n - members) / 2);
  set_colours_repeatedly(state, objects, group);
  free_bare_store(store);
  report_n(state, n);
  state.counters["M"] = members;
}


// Oldest first, each is the first of the tree.
void store_remove_oldest_first(benchmark::State& state) {
  const int n = int(state.range(0));
  NuvraSystem* store = make_bare_store();
  for (auto _ : state) {
    create_buttons(&store->objects, n);
    const int32_t first = int32_t(store->objects.top_level.count) - n + 1;
    const auto start = Clock::now();
    for (int32_t id = first; id < first + n; ++id) objects_remove(&store->objects, id);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  free_bare_store(store);
  report_n(state, n);
}

// Newest first, each is the last of the tree.
void store_remove_newest_first(benchmark::State& state) {
  const int n = int(state.range(0));
  NuvraSystem* store = make_bare_store();
  for (auto _ : state) {
    create_buttons(&store->objects, n);
    const int32_t last = int32_t(store->objects.top_level.count);
    const auto start = Clock::now();
    for (int32_t id = last; id > last - n; --id) objects_remove(&store->objects, id);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  free_bare_store(store);
  report_n(state, n);
}

void sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(100)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(65535);
}

}  // namespace

BENCHMARK(store_create)->Name("store/create")->Apply(sizes)->UseManualTime();
BENCHMARK(store_find_first)->Name("store/find_first")->Apply(sizes);
BENCHMARK(store_find_last)->Name("store/find_last")->Apply(sizes);
BENCHMARK(store_group_setter)
    ->Name("store/group_setter")
    ->ArgNames({"M", "N"})
    ->Args({100, 100})
    ->Args({100, 1000})
    ->Args({100, 5000})
    ->Args({1000, 1000})
    ->Args({1000, 5000})
    ->Args({1000, 20000})
    ->Args({1000, 65535})
    ->Args({5000, 5000})
    ->Args({20000, 20000})
    ->Args({65535, 65535});
BENCHMARK(store_group_setter_together)
    ->Name("store/group_setter_together")
    ->ArgNames({"M", "N"})
    ->Args({1000, 1000})
    ->Args({1000, 5000})
    ->Args({1000, 20000})
    ->Args({1000, 65535});
BENCHMARK(store_remove_oldest_first)
    ->Name("store/remove_oldest_first")
    ->Apply(sizes)
    ->UseManualTime();
BENCHMARK(store_remove_newest_first)
    ->Name("store/remove_newest_first")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(65535)
    ->UseManualTime();
