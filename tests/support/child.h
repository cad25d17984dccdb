// tests/support/child.h: runs a scenario of the test binary in a child process, with its own
// standard streams, environment and working directory.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using ChildScenario = int (*)();

struct ChildScenarioRegistrar {
  ChildScenarioRegistrar(const char* name, ChildScenario scenario);
};

// CHILD_SCENARIO(name) { ...; return status; } runs as the whole child process.
#define CHILD_SCENARIO(name)                                                        \
  static int name##_child_scenario();                                               \
  static const ChildScenarioRegistrar name##_child_registrar(#name, name##_child_scenario); \
  static int name##_child_scenario()

// Called by the test main: runs the scenario named by `--child NAME` and returns true, or false
// when the arguments ask for none.
bool run_child_scenario_from_args(int argc, char** argv, int* status);

struct ChildOptions {
  std::vector<std::pair<std::string, std::string>> env;  // set in the child; empty value unsets
  std::string working_dir;                               // empty: the parent's
  std::vector<std::string> extra_args;
};

struct ChildResult {
  int exit_status = -1;  // -1 when the child did not exit normally
  std::string out;
  std::string err;
};

class Child {
 public:
  explicit Child(const char* scenario, const ChildOptions& options = {});
  // Runs an arbitrary program instead of a scenario of this binary.
  Child(const std::vector<std::string>& argv, const ChildOptions& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads until standard output holds `marker` at `from` or later (true), or both streams ended
  // or `timeout_ms` passed without it (false); a negative timeout waits for ever.
  bool read_stdout_until(std::string_view marker, int timeout_ms = -1, size_t from = 0);
  bool has_exited();
  void write_stdin(std::string_view text);
  void close_stdin();
  // Closes standard input, reads both streams to their end and waits for the exit.
  ChildResult finish();

  const std::string& out() const { return result_.out; }
  const std::string& err() const { return result_.err; }
  pid_t pid() const { return pid_; }

 private:
  void start(const std::vector<std::string>& argv, const ChildOptions& options);
  bool pump(int timeout_ms = -1);  // one poll round; false once both streams ended or on timeout

  pid_t pid_ = -1;
#ifdef _WIN32
  std::shared_ptr<struct ChildStreams> streams_;  // read by threads: Windows cannot poll pipes
  void* process_ = nullptr;
  void* in_ = nullptr;
#else
  int in_ = -1, out_ = -1, err_ = -1;
#endif
  bool reaped_ = false;
  int raw_status_ = 0;
  ChildResult result_;
};

ChildResult run_child(const char* scenario, const ChildOptions& options = {});

// A whole program that shuts SDL down unloads the GL driver, whose blocks kept until exit are
// then reported from an unnamed module that no suppression can name. Under the sanitizers such a
// program runs without the leak check; memory errors and undefined behaviour still end it.
void skip_leak_check_after_driver_unload(ChildOptions& options);

// sdl12-compat (1.2.50 and later by its version) leaves a block of SDL2's behind when it refuses
// SDL_OPENGLBLIT, out of reach of any suppression narrower than the whole of SDL2. A child opening
// its window on a driver that sdl12-compat refuses runs there without the leak check.
void skip_leak_check_where_blit_is_refused(ChildOptions& options);
