#include "log.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <mutex>
#include <string>

#include "platform/platform.h"

namespace vaelmoor {
namespace {

std::mutex logMu;
std::FILE* logSink = nullptr;  // null: standard error

void writeLine(std::FILE* out, std::string_view message) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm* local = std::localtime(&now);  // under logMu
  if (!local || !std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", local)) stamp[0] = '\0';
  std::string line = stamp;
  line.append(message);
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

[[noreturn]] void onTerminate() {
  std::string what = "terminate called without an active exception";
  if (auto ep = std::current_exception()) {
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = std::string("unhandled exception: ") + e.what();
    } catch (...) {
      what = "unhandled exception of unknown type";
    }
  }
  {
    std::lock_guard lock(logMu);
    if (logSink) writeLine(logSink, "fatal error: " + what);
  }
  std::fprintf(stderr, "fatal error: %s\n", what.c_str());
  std::abort();
}

}  // namespace

void logLine(std::string_view message) {
  std::lock_guard lock(logMu);
  writeLine(logSink ? logSink : stderr, message);
}

void setupCrashLog() {
  const auto base = platform::localAppDataDir();
  if (base.empty()) return;
  const auto folder = base / "Vaelmoor Companion";
  if (!platform::makeDirs(folder).empty()) return;
  std::FILE* file = platform::openForAppend(folder / "crash.log");
  if (!file) return;
  platform::installCrashOutput(file);
  std::set_terminate(onTerminate);
  std::lock_guard lock(logMu);
  logSink = file;
}

}  // namespace vaelmoor
