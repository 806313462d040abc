// The crash-safe write against a model of a disk that loses, in a crash, whatever was not
// flushed: file bytes until the file is flushed, names (a new file, a rename) until their
// folder is flushed. Every step is failed in turn, and the disk is "crashed" after every step.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "atomic_write.h"

namespace vaelmoor {
namespace {

enum class Step { CreateTemp, Write, Sync, Close, Rename, SyncFolder };
const char* stepName(Step s) {
  constexpr const char* kNames[] = {"createTemp", "write", "sync", "close", "rename", "syncFolder"};
  return kNames[static_cast<int>(s)];
}

class ModelDisk final : public FileSystem {
 public:
  struct Inode {
    std::string cached, flushed;
  };
  using Names = std::map<std::string, std::shared_ptr<Inode>>;

  // The target as it was before the write: flushed, name and bytes.
  explicit ModelDisk(const std::string& old) {
    auto inode = std::make_shared<Inode>(Inode{old, old});
    names_["target"] = inode;
    flushedNames_["target"] = inode;
  }

  std::optional<Step> failAt;  // this step reports an error and does nothing
  std::optional<Step> dropAt;  // this step reports success and does nothing
  // The target's bytes as a crash right after each step would leave them ("" when missing).
  std::vector<std::string> afterCrash;

  // What a reader sees now, and after a crash now.
  std::optional<std::string> live(const std::string& name) const { return bytesOf(names_, name, false); }
  std::optional<std::string> crashed(const std::string& name) const {
    return bytesOf(flushedNames_, name, true);
  }
  std::size_t liveNames() const { return names_.size(); }

  std::string createTemp(const std::filesystem::path&, std::string_view prefix,
                         std::string_view suffix, platform::TempFile& out) override {
    if (auto err = step(Step::CreateTemp)) return *err;
    out.path = std::string(prefix) + "1" + std::string(suffix);
    out.handle = 1;
    names_[out.path.string()] = std::make_shared<Inode>();
    return done();
  }
  std::string write(platform::TempFile& file, std::string_view bytes) override {
    if (auto err = step(Step::Write)) return *err;
    names_.at(file.path.string())->cached.append(bytes);
    return done();
  }
  std::string sync(platform::TempFile& file) override {
    if (auto err = step(Step::Sync)) return *err;
    auto& inode = *names_.at(file.path.string());
    inode.flushed = inode.cached;
    return done();
  }
  std::string close(platform::TempFile& file) override {
    if (auto err = step(Step::Close)) return *err;
    file.handle = -1;
    return done();
  }
  std::string rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (auto err = step(Step::Rename)) return *err;
    auto it = names_.find(from.string());
    if (it == names_.end()) return "rename: no such file";
    names_[to.string()] = it->second;
    names_.erase(it);
    return done();
  }
  std::string syncFolder(const std::filesystem::path&) override {
    if (auto err = step(Step::SyncFolder)) return *err;
    flushedNames_ = names_;
    return done();
  }
  void discard(platform::TempFile& file) override {
    file.handle = -1;
    names_.erase(file.path.string());
  }

 private:
  static std::optional<std::string> bytesOf(const Names& names, const std::string& name,
                                            bool flushed) {
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return flushed ? it->second->flushed : it->second->cached;
  }
  // Null when the step is to run.
  std::optional<std::string> step(Step s) {
    if (failAt == s) return std::string(stepName(s)) + ": injected failure";
    if (dropAt == s) return done();
    return std::nullopt;
  }
  std::string done() {
    afterCrash.push_back(crashed("target").value_or(""));
    return "";
  }

  Names names_, flushedNames_;
};

const std::string kOld = "{\"the\":\"previous save\"}";
const std::string kNew = "{\"the\":\"new save\", \"with\":\"more bytes than before\"}";

// The write as a streamed save does it: the body in two pieces.
std::string writeInPieces(ModelDisk& disk) {
  AtomicWrite write("folder", "target", disk);
  if (auto err = write.append(kNew.substr(0, 10)); !err.empty()) return err;
  if (auto err = write.append(kNew.substr(10)); !err.empty()) return err;
  return write.commit();
}

constexpr Step kSteps[] = {Step::CreateTemp, Step::Write, Step::Sync,
                           Step::Close, Step::Rename, Step::SyncFolder};

TEST(AtomicWrite, ACrashAfterAnyStepLeavesTheOldOrTheNewFileAndOnceDoneTheNew) {
  ModelDisk disk(kOld);
  ASSERT_EQ(writeInPieces(disk), "");
  EXPECT_EQ(disk.live("target"), kNew);
  EXPECT_EQ(disk.crashed("target"), kNew) << "a crash right after the reply loses the save";
  EXPECT_EQ(disk.liveNames(), 1u) << "a temporary file is left";
  for (std::size_t i = 0; i < disk.afterCrash.size(); ++i) {
    const std::string& seen = disk.afterCrash[i];
    EXPECT_TRUE(seen == kOld || seen == kNew) << "a crash after step " << i << " leaves: " << seen;
  }
}

TEST(AtomicWrite, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
  for (Step s : kSteps) {
    ModelDisk disk(kOld);
    disk.failAt = s;
    const std::string err = writeInPieces(disk);
    if (s == Step::SyncFolder) {
      // The new file is already in place: too late to refuse it.
      EXPECT_EQ(err, "") << stepName(s);
      EXPECT_EQ(disk.live("target"), kNew) << stepName(s);
      continue;
    }
    EXPECT_EQ(err, std::string(stepName(s)) + ": injected failure");
    EXPECT_EQ(disk.live("target"), kOld) << stepName(s);
    EXPECT_EQ(disk.crashed("target"), kOld) << stepName(s);
    EXPECT_EQ(disk.liveNames(), 1u) << stepName(s) << ": a temporary file is left";
  }
}

// The model is sharp enough to notice a missing step: a write that skips either flush (or
// any step that moves bytes or names) breaks one of the two promises above.
TEST(AtomicWrite, TheModelCatchesEveryDroppedStepThatMatters) {
  for (Step s : kSteps) {
    if (s == Step::CreateTemp) continue;  // nothing to write into: not a silent loss
    ModelDisk disk(kOld);
    disk.dropAt = s;
    writeInPieces(disk);
    bool broken = disk.crashed("target") != kNew;
    for (const auto& seen : disk.afterCrash) broken = broken || (seen != kOld && seen != kNew);
    EXPECT_EQ(broken, s != Step::Close) << "dropped " << stepName(s);
  }
}

}  // namespace
}  // namespace vaelmoor
