// tests/support/child.cpp: child processes with piped standard streams. The parts that differ
// on Windows are in child_windows.cpp.
#include "tests/support/child.h"

#include <SDL.h>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// A function-local static is built on first use. Registrars are static objects in other source
// files, and the order in which files initialise theirs is unspecified, so a plain global map
// could be used before it exists.
std::map<std::string, ChildScenario>& scenarios() {
  static std::map<std::string, ChildScenario> all;
  return all;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::perror(what);
    std::abort();
  }
}

}  // namespace

ChildScenarioRegistrar::ChildScenarioRegistrar(const char* name, ChildScenario scenario) {
  // A second registration under the same name replaces the first.
  scenarios()[name] = scenario;
}

// True means that the arguments asked for a scenario, even an unregistered one, whose status is
// then 127. When the result is false, *status is left untouched.
bool run_child_scenario_from_args(int argc, char** argv, int* status) {
  if (argc < 3 || std::strcmp(argv[1], "--child") != 0) return false;
  auto found = scenarios().find(argv[2]);
  if (found == scenarios().end()) {
    std::fprintf(stderr, "no child scenario named %s\n", argv[2]);
    *status = 127;
    return true;
  }
  *status = found->second();
  return true;
}

Child::Child(const char* scenario, const ChildOptions& options) {
  std::vector<std::string> argv = {"/proc/self/exe", "--child", scenario};
  argv.insert(argv.end(), options.extra_args.begin(), options.extra_args.end());
  start(argv, options);
}

Child::Child(const std::vector<std::string>& argv, const ChildOptions& options) {
  start(argv, options);
}

#ifndef _WIN32
void Child::start(const std::vector<std::string>& argv, const ChildOptions& options) {
  int in[2], out[2], err[2];
  // O_CLOEXEC closes all six ends in the child at exec, while the copies dup2 makes stay open.
  // Otherwise the child would hold the write end of its own standard input and never read its end.
  check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0,
        "pipe2");
  // Resolve our own executable before forking: /proc/self names the child after exec.
  std::string program = argv[0];
  if (program == "/proc/self/exe") {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    check(n > 0, "readlink");
    program.assign(path, size_t(n));
  }
  std::fflush(nullptr);
  pid_ = fork();
  check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (const auto& [name, value] : options.env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    // _exit leaves the forked copy without running the parent's exit handlers. 126 tells a bad
    // working directory from 127, a failed exec.
    if (!options.working_dir.empty() && chdir(options.working_dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(program.c_str(), args.data());
    _exit(127);
  }
  // The parent must drop the child's ends: while it held a write end itself, pump() would never
  // read the end of that stream.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  // Writing to a child that has closed its input now fails with an error, which write_stdin()
  // handles, instead of killing the test process. The setting holds for the whole process.
  signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
  if (!reaped_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {in_, out_, err_})
    if (fd >= 0) close(fd);
}

bool Child::pump(int timeout_ms) {
  pollfd fds[2];
  int n = 0;
  if (out_ >= 0) fds[n++] = {out_, POLLIN, 0};
  if (err_ >= 0) fds[n++] = {err_, POLLIN, 0};
  if (n == 0) return false;
  const int ready = poll(fds, nfds_t(n), timeout_ms);
  if (ready < 0) {
    // An interrupted poll counts as a round, so that callers looping on pump() try again rather
    // than take it for the end.
    check(errno == EINTR, "poll");
    return true;
  }
  if (ready == 0) return false;
  for (int i = 0; i < n; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[65536];
    // One read per ready stream and round: a second could block with nothing left in the pipe.
    const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
    const bool is_out = fds[i].fd == out_;
    if (got > 0) {
      (is_out ? result_.out : result_.err).append(buffer, size_t(got));
    } else if (got == 0 || errno != EINTR) {
      // The -1 keeps the stream out of later rounds; once both are -1, pump() returns false.
      close(fds[i].fd);
      (is_out ? out_ : err_) = -1;
    }
  }
  return true;
}

#endif

bool Child::read_stdout_until(std::string_view marker, int timeout_ms, size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Searching the collected text rather than the newest piece finds a marker that arrived split
  // over two reads.
  while (result_.out.find(marker, from) == std::string::npos) {
    int left = -1;
    if (timeout_ms >= 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return false;
      // The cast rounds down, so 0.4 ms left would become 0 and end the wait early; with the 1
      // added, it waits 1 ms.
      left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
    }
    if (!pump(left)) return false;
  }
  return true;
}

#ifndef _WIN32
bool Child::has_exited() {
  if (reaped_) return true;
  // An exit status can be collected only once, so it stays in raw_status_ for finish().
  if (waitpid(pid_, &raw_status_, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

void Child::write_stdin(std::string_view text) {
  if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) close_stdin();
}

void Child::close_stdin() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

ChildResult Child::finish() {
  close_stdin();
  // Draining comes before waiting, because a child blocked on a full pipe would never exit.
  while (pump()) {
  }
  if (!reaped_) {
    while (waitpid(pid_, &raw_status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  result_.exit_status = WIFEXITED(raw_status_) ? WEXITSTATUS(raw_status_) : -1;
  return result_;
}

#endif

ChildResult run_child(const char* scenario, const ChildOptions& options) {
  Child child(scenario, options);
  return child.finish();
}

void skip_leak_check_after_driver_unload(ChildOptions& options) {
#ifdef __SANITIZE_ADDRESS__
  // start() applies the entries in order, so this one replaces the whole of an ASAN_OPTIONS set
  // earlier in the list.
  options.env.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
#else
  (void)options;
#endif
}

void skip_leak_check_where_blit_is_refused(ChildOptions& options) {
  if (SDL_Linked_Version()->patch >= 50) skip_leak_check_after_driver_unload(options);
}
