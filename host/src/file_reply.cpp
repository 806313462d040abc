/*
 * Opens a file for reading, measures it through the open handle, and wraps it as a body source
 * that a 200 response can carry. Ownership of the handle passes to FileSource only after the stat,
 * both seeks and the length query succeed; until then each failure path closes it.
 */
#include "file_reply.h"

#include <cstdio>

#include "json_reply.h"
#include "platform/platform.h"

namespace vaelmoor {
namespace {

class FileSource final : public http::BodySource {
 public:
  FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
  ~FileSource() override { std::fclose(file_); }
  std::uint64_t size() const override { return size_; }
  std::size_t read(char* into, std::size_t room) override {
    return std::fread(into, 1, room, file_);
  }

 private:
  std::FILE* file_;
  std::uint64_t size_;  // as it was when opened: the reply's length
};

}  // namespace

std::shared_ptr<http::BodySource> openFileSource(const std::filesystem::path& path,
                                                 platform::FileStamp* stamp) {
  std::FILE* file = platform::openForRead(path);
  if (!file) return nullptr;
  if (stamp && !platform::statOpenFile(file, *stamp)) {
    std::fclose(file);
    return nullptr;
  }
  // The size of what was opened, not of whatever the name holds by now.
  if (std::fseek(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return nullptr;
  }
#ifdef _WIN32
  const long long end = _ftelli64(file);
#else
  const long long end = ftello(file);
#endif
  // Rewinds so the first read starts at byte 0 rather than at the end, where the measuring left
  // the position.
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return nullptr;
  }
  // Replaces the size from the stat, so the stamp and the source's size() agree.
  if (stamp) stamp->size = static_cast<std::uint64_t>(end);
  return std::make_shared<FileSource>(file, static_cast<std::uint64_t>(end));
}

void fileReply(http::Response& res, std::shared_ptr<http::BodySource> source,
               const std::string& contentType) {
  res.status = 200;
  res.body.clear();
  res.source = std::move(source);
  setHeader(res, "Content-Type", contentType);
}

}  // namespace vaelmoor
