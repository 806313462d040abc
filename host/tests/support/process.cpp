/*
 * Launches a child program with its standard output and error redirected into two pipes, whose
 * read ends stay open until destruction. Output is pulled only when a caller asks: readLine cuts
 * lines from a buffer that carries over between calls, while stderrText keeps adding to one
 * growing text. The exit status is recorded by wait alone, and that record steers the rest: once
 * it is set, kill sends nothing, stderrText polls with a longer timeout and the destructor skips
 * its kill-and-reap step.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vaelmoor::test {

Process::Process(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const EnvChanges& env) {
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps these descriptors out of spawned programs; the copies that dup2 makes
  // below lack the flag, so the child keeps just those.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Splits at the first '=' only, so "A=b=c" yields the name A and the value "b=c".
    auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : env) {
    if (value) vars[name] = *value;
    else vars.erase(name);
  }
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : vars) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Pointers are taken once envStrings is complete, because a later push_back could reallocate it
  // and leave them dangling.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::string programText = program.string();
  std::vector<std::string> argStrings{programText};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // posix_spawn returns the error number itself, which is why rc goes to strerror below. It takes
  // the path as given, without a PATH search.
  int rc = posix_spawn(&pid_, programText.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The parent's write ends are closed by now; while they were open, a read here could never reach
  // end-of-file.
  out_ = outPipe[0];
  err_ = errPipe[0];
  if (rc != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(rc));
}

Process::~Process() {
  if (!status_) {
    // SIGKILL cannot be caught or ignored, and the wait that follows reaps the child so that no
    // zombie stays behind.
    kill(SIGKILL);
    wait(std::chrono::seconds(10));
  }
  ::close(out_);
  ::close(err_);
}

std::optional<std::string> Process::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The buffer is searched before the clock is checked, so a line already read is returned even
    // with a zero timeout. After reading "a\nb\nc", two calls give "a" and "b", and "c" waits for
    // its line break.
    if (auto nl = outBuffer_.find('\n'); nl != std::string::npos) {
      std::string line = outBuffer_.substr(0, nl);
      outBuffer_.erase(0, nl + 1);
      return line;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the check of the time left decides
    // whether to stop.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return std::nullopt;
    outBuffer_.append(buf, static_cast<size_t>(n));
  }
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
  // A reaped child cannot be waited for twice, so later calls answer from the recorded status.
  if (status_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int raw = 0;
    pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      // An exit with code 3 gives 3; death by SIGKILL, signal 9, gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Process::stderrText() {
  for (;;) {
    pollfd p{err_, POLLIN, 0};
    // While no exit is recorded this takes only what is already there; afterwards it allows 100 ms
    // for each further piece.
    if (::poll(&p, 1, status_ ? 100 : 0) <= 0) break;
    char buf[4096];
    ssize_t n = ::read(err_, buf, sizeof buf);
    if (n <= 0) break;
    errBuffer_.append(buf, static_cast<size_t>(n));
  }
  return errBuffer_;
}

void Process::kill(int signal) {
  // After reaping, the pid may belong to another process, and a pid of -1 would address every
  // process the caller may signal.
  if (!status_ && pid_ > 0) ::kill(pid_, signal);
}

}  // namespace vaelmoor::test
