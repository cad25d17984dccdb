// bench/support/bench.cpp: the shared pieces of the benchmarks, and their main.
#include "bench/support/bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

// Handed to posix_spawn so that the child runs in this process's environment.
extern char** environ;

namespace {

// Built on first use, because the BENCH_MODE registrars run during static initialisation, possibly
// before a plain global map in this file would exist.
std::map<std::string, BenchMode>& modes() {
  static std::map<std::string, BenchMode> registered;
  return registered;
}

int saved_stdout = -1;

}  // namespace

BenchModeRegistrar::BenchModeRegistrar(const char* name, BenchMode mode) { modes()[name] = mode; }

// Flushes first, so text already buffered still reaches the real output. There is one saved
// descriptor, so each begin needs its end before the next begin.
void discard_console_begin() {
  std::fflush(stdout);
  saved_stdout = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  if (saved_stdout < 0 || null < 0 || dup2(null, 1) < 0) std::abort();
  close(null);
}

void discard_console_end() {
  // Text still buffered must go to /dev/null before descriptor 1 is restored, or it would show up
  // in the report.
  std::fflush(stdout);
  dup2(saved_stdout, 1);
  close(saved_stdout);
  saved_stdout = -1;
}

void start_bench_system() {
  if (!g_system) without_console([] { create_system(); });
}

// The system has to exist before its screen field can be read.
void open_bench_window() {
  start_bench_system();
  if (!g_system->screen) without_console([] { open_window(kWindowWidth, kWindowHeight, 32); });
}

// With 60 x 24 cells there are 13 columns and 25 rows, 325 cells: index 14 gives (60, 24), and
// index 325 wraps to (0, 0). A cell must be no larger than the window, or a division by zero
// follows.
Cell grid_cell(int index, int width, int height) {
  const int columns = kWindowWidth / width;
  const int rows = kWindowHeight / height;
  const int column = index % columns;
  const int row = index / columns % rows;
  return {uint16_t(column * width), uint16_t(row * height)};
}

NuvraSystem* make_bare_store() {
  auto* store = static_cast<NuvraSystem*>(std::calloc(1, sizeof(NuvraSystem)));
  if (!store) std::abort();
  objects_lay_pools(&store->objects);
  return store;
}

void free_bare_store(NuvraSystem* store) {
  remove_all_objects(&store->objects);
  std::free(store);
}

void remove_all_objects(ObjectManager* objects) {
  ObjectList* const top = &objects->top_level;
  // The first object is read afresh on each turn, since the removal has just changed the list.
  while (list_first(top) != list_end(top))
    objects_remove(objects, int32_t(list_first(top)->id));
}

// The child sees words from argv[2] on: {"styled", "100"} puts the mode's name in argv[2] and
// "100" in argv[3]. Returns -1 if the pipe, the spawn or the wait fails, or if a signal ended the
// child.
int run_self(std::initializer_list<const char*> words, std::string* out) {
  int pipe_ends[2] = {-1, -1};
  if (out && pipe(pipe_ends) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out) {
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<std::string> texts = {"/proc/self/exe", "--mode"};
  texts.insert(texts.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of texts, which must stay unchanged until the spawn.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    // While the parent holds a write end, read() never reports the end of the output and the loop
    // below would hang.
    close(pipe_ends[1]);
    char chunk[512];
    // Read to the end before waiting: a child that filled the pipe would block, and waitpid would
    // never return.
    for (ssize_t got; !failed && (got = read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
      out->append(chunk, size_t(got));
    close(pipe_ends[0]);
  }
  if (failed) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Gives -1 when the file can't be opened or has no VmRSS line.
long resident_kib() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  long kib = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  std::fclose(status);
  return kib;
}

// A header line chooses which total is current, and the Rss line that follows is added to it. All
// parts are zero if the file can't be opened.
ResidentParts resident_parts() {
  ResidentParts parts{};
  std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
  if (!smaps) return parts;
  long* counted = &parts.anonymous_kib;
  char line[512];
  while (std::fgets(line, sizeof line, smaps)) {
    long kib;
    if (std::sscanf(line, "Rss: %ld kB", &kib) == 1) {
      *counted += kib;
      continue;
    }
    unsigned long from, to;
    // A mapping's header line: its range, then its path when it maps a file.
    if (std::sscanf(line, "%lx-%lx ", &from, &to) != 2) continue;
    const char* path = std::strchr(line, '/');
    // Mappings without a path, and bracketed ones such as [heap], contain no slash and count as
    // anonymous.
    if (!path)
      counted = &parts.anonymous_kib;
    else if (std::strstr(path, "libLLVM"))
      counted = &parts.llvm_kib;
    else if (std::strstr(path, "/dri/"))
      counted = &parts.driver_kib;
    else
      counted = &parts.other_files_kib;
  }
  std::fclose(smaps);
  return parts;
}

// outside_driver isn't summed, as begin() counts without origins and it stays zero.
void AllocationTally::end() {
  const AllocCounts counted = stop_counting_allocations();
  total_.calls += counted.calls;
  total_.bytes += counted.bytes;
  total_.main_calls += counted.main_calls;
}

// The library divides these by the iterations: 3000 calls over 10 iterations are shown as 300.
void AllocationTally::report(benchmark::State& state) const {
  using benchmark::Counter;
  state.counters["allocs"] = Counter(double(total_.calls), Counter::kAvgIterations);
  state.counters["alloc_bytes"] = Counter(double(total_.bytes), Counter::kAvgIterations);
  state.counters["main_allocs"] = Counter(double(total_.main_calls), Counter::kAvgIterations);
}

int main(int argc, char** argv) {
  // Tested before the benchmark library sees the arguments, so a mode gets argv untouched. Its
  // return value becomes the exit status that run_self hands to the parent; an unknown mode exits
  // with 2.
  if (argc >= 3 && std::string_view(argv[1]) == "--mode") {
    const auto mode = modes().find(argv[2]);
    if (mode == modes().end()) {
      std::fprintf(stderr, "%s: no mode %s\n", argv[0], argv[2]);
      return 2;
    }
    return mode->second(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
