// platform/process.cpp: child processes on Windows, through CreateProcess and anonymous pipes.
#ifdef _WIN32
#include "platform/process.h"

#include "platform/windows.h"

#include <cstring>
#include <map>

namespace {

// The rules of the C runtime's command-line parser: backslashes count only before a quote.
void append_quoted(std::string& line, const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += arg;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1: one becomes three, read back as a backslash and
    // a literal quote. Before other characters they stay n.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Trailing backslashes would meet the closing quote and escape it, so they are doubled.
  line.append(2 * backslashes, '\\');
  line += '"';
}

// Ours with the changes; names compare without case, as Windows does. Sorted, as it wants.
std::string environment_block(const std::vector<std::pair<std::string, std::string>>& env) {
  // PATH and Path are one key; a changed value keeps the spelling already in the map.
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
      return _stricmp(a.c_str(), b.c_str()) < 0;
    }
  };
  std::map<std::string, std::string, NoCase> all;
  if (char* strings = GetEnvironmentStringsA()) {
    // Each entry ends in a null, and an empty entry ends the list.
    for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1) {
      const char* equals = std::strchr(entry + 1, '=');  // "=C:=C:\..." entries start with '='
      if (equals) all[std::string(entry, equals)] = equals + 1;
    }
    FreeEnvironmentStringsA(strings);
  }
  for (const auto& [name, value] : env) {
    if (value.empty())
      all.erase(name);
    else
      all[name] = value;
  }
  std::string block;
  for (const auto& [name, value] : all) {
    block += name + '=' + value;
    block += '\0';
  }
  block += '\0';
  return block;
}

// A pipe whose child end is inherited and whose parent end is not.
bool make_pipe(HANDLE* child_end, HANDLE* parent_end, bool child_reads) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end, write_end;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return false;
  *child_end = child_reads ? read_end : write_end;
  *parent_end = child_reads ? write_end : read_end;
  // Were the parent's end inherited too, the child would hold a writer to its own input and never
  // see that stream end.
  SetHandleInformation(*parent_end, HANDLE_FLAG_INHERIT, 0);
  return true;
}

}  // namespace

ProcessHandle process_start(const std::vector<std::string>& argv,
                            const std::vector<std::pair<std::string, std::string>>& env,
                            const std::string& dir, ProcessPipes* pipes) {
  if (argv.empty()) return nullptr;
  std::string line;
  for (const std::string& arg : argv) {
    // The line is empty only before the first argument, as even an empty one adds two quotes.
    if (!line.empty()) line += ' ';
    append_quoted(line, arg);
  }
  std::string block = environment_block(env);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  HANDLE child[3] = {nullptr, nullptr, nullptr};
  if (pipes) {
    HANDLE ours[3];
    if (!make_pipe(&child[0], &ours[0], true) || !make_pipe(&child[1], &ours[1], false) ||
        !make_pipe(&child[2], &ours[2], false))
      return nullptr;
    pipes->in = ours[0];
    pipes->out = ours[1];
    pipes->err = ours[2];
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child[0];
    startup.hStdOutput = child[1];
    startup.hStdError = child[2];
  }
  PROCESS_INFORMATION started = {};
  // With argv[0] given as the application, PATH is not searched. Inheritance is on so that the
  // child's pipe ends reach it.
  const BOOL ok = CreateProcessA(argv[0].c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                 block.data(), dir.empty() ? nullptr : dir.c_str(), &startup,
                                 &started);
  // Closed whether or not the start succeeded: while the parent held a write end of the child's
  // output, process_read would never reach the end of the stream.
  for (HANDLE end : child)
    if (end) CloseHandle(end);
  if (!ok) {
    if (pipes) {
      // After a failed start the caller has no handles to close.
      for (ProcessHandle end : {pipes->in, pipes->out, pipes->err}) CloseHandle(end);
      *pipes = {};
    }
    return nullptr;
  }
  CloseHandle(started.hThread);
  return started.hProcess;
}

bool process_wait(ProcessHandle process, int timeout_ms, int* exit_code) {
  // A timeout of 0 only polls. When the wait does not succeed, exit_code is left untouched.
  if (WaitForSingleObject(process, timeout_ms < 0 ? INFINITE : DWORD(timeout_ms)) !=
      WAIT_OBJECT_0)
    return false;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  if (exit_code) *exit_code = int(code);
  return true;
}

void process_kill(ProcessHandle process) {
  TerminateProcess(process, 137);
  // Termination is only requested above, so this waits until the process is gone. The handle stays
  // open for process_wait and process_close.
  WaitForSingleObject(process, INFINITE);
}

unsigned long process_id(ProcessHandle process) { return GetProcessId(process); }

void process_close(ProcessHandle handle) {
  if (handle) CloseHandle(handle);
}

size_t process_read(ProcessHandle pipe, char* buffer, size_t size) {
  DWORD got = 0;
  // A pipe whose write ends are all closed makes ReadFile fail, which gives the 0 for the end. A
  // read may return fewer bytes than asked.
  if (!ReadFile(pipe, buffer, DWORD(size), &got, nullptr)) return 0;
  return got;
}

bool process_write(ProcessHandle pipe, const char* data, size_t size) {
  // Goes on after a partial write with what is left; a size of 0 succeeds without a write.
  while (size > 0) {
    DWORD wrote = 0;
    if (!WriteFile(pipe, data, DWORD(size), &wrote, nullptr)) return false;
    data += wrote;
    size -= wrote;
  }
  return true;
}

std::string process_own_path() {
  char path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, n);
}
#endif
