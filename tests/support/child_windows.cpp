// tests/support/child_windows.cpp: the Windows side of child processes. Each output stream is
// read by a thread of its own, which hands what arrives to pump().
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/process.h"
#include "tests/support/child.h"

struct ChildStreams {
  std::mutex lock;
  std::condition_variable arrived;
  std::string out, err;
  int open = 2;  // streams not yet at their end
};

namespace {

// Owns its pipe end; the streams outlive the Child when the child's own children keep the pipe
// open past its end.
void read_stream(std::shared_ptr<ChildStreams> streams, ProcessHandle pipe, bool is_out) {
  char buffer[65536];
  for (size_t got; (got = process_read(pipe, buffer, sizeof buffer)) > 0;) {
    std::lock_guard hold(streams->lock);
    (is_out ? streams->out : streams->err).append(buffer, got);
    streams->arrived.notify_all();
  }
  process_close(pipe);
  std::lock_guard hold(streams->lock);
  --streams->open;
  streams->arrived.notify_all();
}

}  // namespace

void Child::start(const std::vector<std::string>& argv, const ChildOptions& options) {
  std::vector<std::string> args = argv;
  if (args[0] == "/proc/self/exe") args[0] = process_own_path();
  std::fflush(nullptr);
  ProcessPipes pipes;
  process_ = process_start(args, options.env, options.working_dir, &pipes);
  if (!process_) {
    std::fprintf(stderr, "cannot start %s\n", args[0].c_str());
    std::abort();
  }
  pid_ = pid_t(process_id(process_));
  in_ = pipes.in;
  streams_ = std::make_shared<ChildStreams>();
  std::thread(read_stream, streams_, pipes.out, true).detach();
  std::thread(read_stream, streams_, pipes.err, false).detach();
}

Child::~Child() {
  if (!reaped_ && process_) process_kill(process_);
  close_stdin();
  process_close(process_);
}

bool Child::pump(int timeout_ms) {
  std::unique_lock hold(streams_->lock);
  const auto ready = [this] {
    return !streams_->out.empty() || !streams_->err.empty() || streams_->open == 0;
  };
  if (timeout_ms < 0)
    streams_->arrived.wait(hold, ready);
  else if (!streams_->arrived.wait_for(hold, std::chrono::milliseconds(timeout_ms), ready))
    return false;
  if (streams_->out.empty() && streams_->err.empty()) return false;  // both ended
  result_.out += streams_->out;
  result_.err += streams_->err;
  streams_->out.clear();
  streams_->err.clear();
  return true;
}

bool Child::has_exited() {
  if (!reaped_) reaped_ = process_wait(process_, 0, &raw_status_);
  return reaped_;
}

void Child::write_stdin(std::string_view text) {
  if (in_ && !process_write(in_, text.data(), text.size())) close_stdin();
}

void Child::close_stdin() {
  process_close(in_);
  in_ = nullptr;
}

ChildResult Child::finish() {
  close_stdin();
  while (pump()) {
  }
  if (!reaped_) reaped_ = process_wait(process_, -1, &raw_status_);
  result_.exit_status = raw_status_;
  return result_;
}
