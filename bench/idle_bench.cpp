// bench/idle_bench.cpp: the processor time a program left alone uses per second of wall time: the
// gallery drawing every pass, the gallery drawing only on change, and the bare-GL floor, a loop
// that clears and swaps every pass and draws nothing. Each runs as a process of its own in this
// bench's X server; once it has started, the processor time of all its threads is read from the
// kernel before and after a few seconds of waiting.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bench.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for start-up, the first frames and the window's first events to be over.
constexpr auto kSettle = std::chrono::milliseconds(1500);
constexpr auto kMeasured = std::chrono::seconds(3);

// The time on a processor of every thread the process has, in seconds: the first field of each
// thread's schedstat, in nanoseconds (getrusage reaches only a process's own threads).
double processor_seconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "schedstat");
    unsigned long long nanoseconds = 0;
    if (stat >> nanoseconds) total += double(nanoseconds) * 1e-9;
  }
  return total;
}

// Debian's SDL 1.2 polls: its timer thread wakes every millisecond and SDL_WaitEvent every 10.
// sdl12-compat, SDL 1.2's interface over SDL 2, sleeps in both, which shows what is left of the
// idle figure once SDL itself is quiet.
constexpr char kSdl12Compat[] = "/usr/lib/x86_64-linux-gnu/sdl12-compat";

pid_t start(const std::vector<std::string>& words, bool sdl12_compat) {
  std::vector<std::string> settings;
  for (char** setting = environ; *setting; ++setting)
    if (!sdl12_compat || std::string(*setting).rfind("LD_LIBRARY_PATH=", 0) != 0)
      settings.push_back(*setting);
  if (sdl12_compat) settings.push_back(std::string("LD_LIBRARY_PATH=") + kSdl12Compat);
  std::vector<char*> environment;
  for (std::string& setting : settings) environment.push_back(setting.data());
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> texts = words;
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// SDL turns the termination signal into a quit event, so the program ends as when closed.
bool stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void idle(benchmark::State& state, const std::vector<std::string>& words, bool sdl12_compat) {
  if (sdl12_compat && !std::filesystem::exists(std::string(kSdl12Compat) + "/libSDL-1.2.so.0"))
    return state.SkipWithError("sdl12-compat is not installed");
  for (auto _ : state) {
    const pid_t pid = start(words, sdl12_compat);
    if (pid < 0) return state.SkipWithError("the program did not start");
    std::this_thread::sleep_for(kSettle);
    const double before = processor_seconds(pid);
    const auto from = Clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double used = processor_seconds(pid) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    if (!stop(pid)) return state.SkipWithError("the program did not run to its end");
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = 100 * used / wall;
  }
}

const bool registered = [] {
  const std::string gallery = NUVRA_GALLERY;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  struct Program {
    const char* name;
    std::vector<std::string> words;
    bool sdl12_compat;
  };
  const Program programs[] = {
      {"idle/gallery_always", {gallery}, false},
      {"idle/gallery_on_change", {gallery, "--redraw-on-change"}, false},
      {"idle/gallery_on_change_sdl12_compat", {gallery, "--redraw-on-change"}, true},
      {"idle/bare_gl_floor", {self, "--mode", "bare_gl"}, false},
  };
  for (const Program& program : programs)
    benchmark::RegisterBenchmark(program.name, [program](benchmark::State& state) {
      idle(state, program.words, program.sdl12_compat);
    })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace

// `--mode bare_gl`: the least a loop that draws every pass does: clear, take the events, swap.
BENCH_MODE(bare_gl) {
  open_bench_window();
  SDL_Event event;
  for (bool quit = false; !quit;) {
    glClear(GL_COLOR_BUFFER_BIT);
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) quit = true;
    SDL_GL_SwapBuffers();
  }
  shutdown_system();
  return 0;
}
