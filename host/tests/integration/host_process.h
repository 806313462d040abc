#pragma once
// The built executable, copied into a fresh folder (its save file and saves/ land beside
// it) and started there with -no-browser unless told otherwise.

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace vaelmoor::test {

struct HostOptions {
  std::vector<std::string> args{"-no-browser"};
  EnvChanges env;  // on top of: LOCALAPPDATA = <folder>/appdata, DISPLAY and WAYLAND_DISPLAY unset
  std::function<void(const std::filesystem::path& folder)> prepare;  // runs before the start
  bool readAddress = true;  // wait for the printed address
  std::string subfolder;    // the executable's folder inside the fresh one ("" : that one)
};

class Host {
 public:
  explicit Host(HostOptions options = {});

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path exe() const { return folder() / "vaelmoor-companion"; }
  std::filesystem::path savePath() const { return folder() / "Vaelmoor App Save.json"; }
  std::filesystem::path savesDir() const { return folder() / "saves"; }

  const std::string& address() const { return address_; }
  int port() const { return port_; }
  Process& process() { return *process_; }

  // A client for this host that sends the Host header the page would send.
  std::unique_ptr<httplib::Client> client() const;

 private:
  TempDir dir_;
  std::filesystem::path folder_;
  std::unique_ptr<Process> process_;
  std::string address_;
  int port_ = -1;
};

// A program on 127.0.0.1:port that is not ours: it accepts connections and never answers.
class SilentListener {
 public:
  explicit SilentListener(int port);
  ~SilentListener();
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace vaelmoor::test
