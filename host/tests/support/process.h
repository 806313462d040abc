#pragma once
// Starts a program with a changed environment and talks to it through its standard output.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vaelmoor::test {

// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class Process {
 public:
  Process(const std::filesystem::path& program, const std::vector<std::string>& args,
          const EnvChanges& env = {});
  ~Process();  // kills the program if it still runs
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }

  // The next line of standard output (without its line break), or nullopt on timeout/EOF.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

  // Waits for the exit; the exit status, 128+signal after a signal, nullopt on timeout.
  std::optional<int> wait(std::chrono::milliseconds timeout);

  // Whatever the program wrote to standard error so far (reads what is available).
  std::string stderrText();

  void kill(int signal);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string outBuffer_;
  std::string errBuffer_;
  std::optional<int> status_;
};

}  // namespace vaelmoor::test
