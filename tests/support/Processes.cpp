/*
 * Helps tests start and end child processes. SpawnArguments owns the argument and environment
 * strings together with null-terminated pointer arrays into them. ExitCodeWithin polls waitpid
 * until a deadline, and EndProcess signals a child, then kills one that lingers. RunShellCommand
 * runs a command through popen with its error stream sent to a file.
 */
#include "tests/support/Processes.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <string_view>
#include <thread>
#include <utility>

extern char** environ;

namespace testing_support {
namespace {

// A child ended by a signal gets 128 plus the signal's number, as shells report it, so SIGKILL (9)
// gives 137.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

SpawnArguments::SpawnArguments(std::vector<std::string> arguments, const std::vector<std::string>& environment)
    : arguments_(std::move(arguments)), environment_(environment) {
  // The given variables replace the inherited ones: a name twice in one environment is read as the
  // first by some programs (getenv) and as the last by others (dbus-daemon's activation).
  const auto given = [&](std::string_view entry) {
    // An entry without '=' counts wholly as its name, because find returns npos and substr then
    // takes the rest.
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const std::string& mine : environment)
      if (std::string_view(mine).substr(0, mine.find('=')) == name) return true;
    return false;
  };
  // Inherited entries are appended after the given ones, and only when their name is not given, so
  // each given name appears once.
  for (char** entry = environ; *entry; ++entry)
    if (!given(*entry)) environment_.emplace_back(*entry);
  // The pointers point into arguments_ and environment_, which stay untouched from here on.
  // Copying is deleted so the pointers never refer to another object's strings.
  for (std::string& argument : arguments_) argv_.push_back(argument.data());
  argv_.push_back(nullptr);
  for (std::string& entry : environment_) envp_.push_back(entry.data());
  envp_.push_back(nullptr);
}

int ExitCodeWithin(pid_t pid, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ExitCode(status);
}

int EndProcess(pid_t pid, int signal, std::chrono::milliseconds patience) {
  if (signal != 0) kill(pid, signal);
  const int code = ExitCodeWithin(pid, patience);
  if (code != -1) return code;
  // A child still running after patience gets SIGKILL and is reaped by a blocking waitpid, so it
  // leaves no zombie behind.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return ExitCode(status);
}

namespace {

std::string ReadAll(FILE* stream) {
  std::string all;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) all.append(buffer, n);
  return all;
}

}  // namespace

CommandRun RunShellCommand(const std::string& command, const std::string& errFile) {
  CommandRun run;
  // The error file's path is quoted for the shell; only standard output comes back through the
  // pipe.
  FILE* pipe = popen((command + " 2>'" + errFile + "'").c_str(), "r");
  if (!pipe) return run;
  run.out = ReadAll(pipe);
  const int status = pclose(pipe);
  // A command ended by a signal reports -1 here, unlike EndProcess.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = std::fopen(errFile.c_str(), "r")) {
    run.err = ReadAll(err);
    std::fclose(err);
  }
  return run;
}

}  // namespace testing_support
