// platform/process.h: child processes with piped standard streams, on Windows. The tests' child
// processes and the console tail tool stand on it; the framework itself does not.
#pragma once
#ifdef _WIN32
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Handles are opaque here, so that <windows.h> stays inside platform/.
using ProcessHandle = void*;

struct ProcessPipes {
  ProcessHandle in = nullptr, out = nullptr, err = nullptr;  // the parent's ends
};

// Starts argv[0] with argv as its command line, the environment changed by `env` (an empty
// value unsets), in `dir` (empty: ours). With `pipes` its standard streams are pipes whose
// other ends are returned there; without, it inherits ours. Null on failure.
ProcessHandle process_start(const std::vector<std::string>& argv,
                            const std::vector<std::pair<std::string, std::string>>& env,
                            const std::string& dir, ProcessPipes* pipes);
// True once the process has exited, with its exit code; a negative timeout waits for ever.
bool process_wait(ProcessHandle process, int timeout_ms, int* exit_code);
void process_kill(ProcessHandle process);
unsigned long process_id(ProcessHandle process);
void process_close(ProcessHandle handle);  // a process or a pipe end; null is ignored

// Blocking; 0 at the end of the stream or on a failure.
size_t process_read(ProcessHandle pipe, char* buffer, size_t size);
bool process_write(ProcessHandle pipe, const char* data, size_t size);

std::string process_own_path();  // this program's file
#endif
