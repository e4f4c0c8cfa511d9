// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

// Forks and executes the child, then follows it by polling waitpid. The first successful reap is
// kept in FExit, which later calls consult before using FPid, because the kernel may give a reaped
// pid to another process.
TChildProcess::TChildProcess(const TChildSpec& spec) {
  // Everything the child needs is prepared before fork: after it only async-signal-safe
  // calls are made.
  std::vector<char*> argv;
  for (const std::string& a : spec.Argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = getpid();

  FPid = fork();
  if (FPid < 0) throw std::runtime_error("fork failed");
  if (FPid == 0) {
    // Set in the child because fork clears this setting, while an ordinary execvp keeps it.
    prctl(PR_SET_PDEATHSIG, spec.DeathSignal);
    // The test may have died between fork and prctl.
    if (getppid() != parent) _exit(127);
    // Opened before chdir, so a relative LogPath starts from the test's working folder.
    const int log = spec.LogPath.empty()
                        ? open("/dev/null", O_WRONLY)
                        : open(spec.LogPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(log, 1);
    dup2(log, 2);
    if (spec.PassFd >= 0) dup2(spec.PassFd, 3);
    for (const auto& [name, value] : spec.Env) setenv(name.c_str(), value.c_str(), 1);
    if (!spec.Folder.empty() && chdir(spec.Folder.c_str()) != 0) _exit(127);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied from
    // the test.
    _exit(127);
  }
}

TChildProcess::~TChildProcess() { stop(); }

std::optional<int> TChildProcess::exitCode() {
  if (FExit || FPid <= 0) return FExit;
  int status = 0;
  if (waitpid(FPid, &status, WNOHANG) == FPid) {
    // Exit status 3 gives 3; death by SIGKILL gives -1.
    FExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return FExit;
}

void TChildProcess::stop(int signal) {
  if (!running()) return;
  kill(FPid, signal);
  // Each poll of running() also reaps an ended child and fills FExit.
  if (!WaitUntil([this] { return !running(); }, std::chrono::seconds(10))) {
    kill(FPid, SIGKILL);
    int status = 0;
    waitpid(FPid, &status, 0);
    FExit = -1;
  }
}
