// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A process that a desktop test starts and always ends: killed when the object goes, and
// by the kernel when the test process itself dies (so a crashed or timed-out test leaves
// no X server or editor behind).

#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TChildSpec {
  std::vector<std::string> Argv;
  std::vector<std::pair<std::string, std::string>> Env;  // set on top of the test's own
  std::string Folder;                                    // working folder ("" keeps ours)
  std::string LogPath;                                   // stdout and stderr ("" discards)
  int PassFd = -1;                                       // handed to the child as file descriptor 3
  int DeathSignal = SIGKILL;  // what the child gets if the test dies first
};

class TChildProcess {
public:
  explicit TChildProcess(const TChildSpec& spec);
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  pid_t pid() const { return FPid; }
  // The exit status once the process has ended by itself (-1 for a signal), else nothing.
  std::optional<int> exitCode();
  bool running() { return !exitCode(); }
  // Ends the process: `signal` first, SIGKILL if it has not gone within a few seconds.
  void stop(int signal = SIGKILL);

private:
  pid_t FPid = -1;
  std::optional<int> FExit;
};

// Polls `condition` until it holds or `timeout` passes; returns its last answer.
template <typename F>
bool WaitUntil(F&& condition, std::chrono::milliseconds timeout);

#include <thread>

template <typename F>
bool WaitUntil(F&& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
