// The stored settings on a disk that fills up and frees up again: a file-system shim under SQLite
// (a VFS that wraps the system's and fails writes with "disk full" on demand) shows that frames
// saved while the disk is full stay queued, the game's frames go on, and the queued frames land
// once there is room again, without a new change and without a restart.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// While set, every write through the shim fails as on a full disk.
std::atomic<bool> gDiskFull{false};
/// Writes the shim refused.
std::atomic<int> gRefusedWrites{0};
sqlite3_vfs* gSystemVfs = nullptr;

/// A file opened through the shim: SQLite's file header, then the system VFS's own file.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* f) {
  return reinterpret_cast<ShimFile*>(f)->real();
}

int shimClose(sqlite3_file* f) {
  const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
  return rc;
}
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (gDiskFull.load()) {
    gRefusedWrites.fetch_add(1);
    return SQLITE_FULL;
  }
  return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return real(f)->pMethods->xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
  return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return real(f)->pMethods->xFileSize(real(f), size);
}
int shimLock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xLock(real(f), level);
}
int shimUnlock(sqlite3_file* f, int level) {
  return real(f)->pMethods->xUnlock(real(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
  return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
  return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
  return real(f)->pMethods->xSectorSize(real(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
  return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
  real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
  return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2: the shared-memory methods WAL needs; no memory mapping (version 3).
const sqlite3_io_methods kShimMethods = {
    2,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    nullptr,
    nullptr,
};

int shimOpen(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  shim->base.pMethods = nullptr;
  const int rc = gSystemVfs->xOpen(gSystemVfs, name, shim->real(), flags, outFlags);
  if (rc == SQLITE_OK) shim->base.pMethods = &kShimMethods;
  return rc;
}
int shimDelete(sqlite3_vfs* /*vfs*/, const char* name, int syncDir) {
  return gSystemVfs->xDelete(gSystemVfs, name, syncDir);
}
int shimAccess(sqlite3_vfs* /*vfs*/, const char* name, int flags, int* out) {
  return gSystemVfs->xAccess(gSystemVfs, name, flags, out);
}
int shimFullPathname(sqlite3_vfs* /*vfs*/, const char* name, int size, char* out) {
  return gSystemVfs->xFullPathname(gSystemVfs, name, size, out);
}
int shimRandomness(sqlite3_vfs* /*vfs*/, int size, char* out) {
  return gSystemVfs->xRandomness(gSystemVfs, size, out);
}
int shimSleep(sqlite3_vfs* /*vfs*/, int micros) {
  return gSystemVfs->xSleep(gSystemVfs, micros);
}
int shimCurrentTime(sqlite3_vfs* /*vfs*/, double* out) {
  return gSystemVfs->xCurrentTime(gSystemVfs, out);
}
int shimGetLastError(sqlite3_vfs* /*vfs*/, int size, char* out) {
  return gSystemVfs->xGetLastError ? gSystemVfs->xGetLastError(gSystemVfs, size, out) : 0;
}

/// Makes the shim SQLite's default file system while it lives.
class DiskFullShim {
 public:
  DiskFullShim() {
    gSystemVfs = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 1;
    vfs_.szOsFile = static_cast<int>(sizeof(ShimFile)) + gSystemVfs->szOsFile;
    vfs_.mxPathname = gSystemVfs->mxPathname;
    vfs_.zName = "disk-full-shim";
    vfs_.xOpen = shimOpen;
    vfs_.xDelete = shimDelete;
    vfs_.xAccess = shimAccess;
    vfs_.xFullPathname = shimFullPathname;
    vfs_.xRandomness = shimRandomness;
    vfs_.xSleep = shimSleep;
    vfs_.xCurrentTime = shimCurrentTime;
    vfs_.xGetLastError = shimGetLastError;
    registered_ = sqlite3_vfs_register(&vfs_, 1) == SQLITE_OK;
  }
  ~DiskFullShim() {
    gDiskFull = false;
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(gSystemVfs, 1);
  }
  DiskFullShim(const DiskFullShim&) = delete;
  DiskFullShim& operator=(const DiskFullShim&) = delete;
  bool registered() const { return registered_; }

 private:
  sqlite3_vfs vfs_{};
  bool registered_ = false;
};

TEST(SettingsOnAFullDisk, QueuedFramesLandWhenTheDiskFreesUp) {
  std::string pattern = testing::TempDir() + "disk-full-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string path = (dir / "settings.db").string();
  Log::get().startCapture();
  Log::get().setQuiet(true);
  {
    DiskFullShim shim;
    ASSERT_TRUE(shim.registered());
    Settings settings(path);
    ASSERT_EQ(settings.path(), path);
    settings.setInt("cash", 100);
    settings.flush();
    ASSERT_EQ(settings.committedTransactions(), 1u);

    gDiskFull = true;
    // Frames go on while nothing can be written; each one's changes queue up.
    for (int frame = 1; frame <= 30; ++frame) {
      settings.setInt("cash", 100 + frame);
      settings.setString("last", fmt::format("frame {}", frame));
      if (frame == 10) settings.deleteKey("cash");
      settings.endFrame();
    }
    settings.flush();
    EXPECT_GE(settings.failedCommits(), 1u);
    EXPECT_GT(gRefusedWrites.load(), 0);
    EXPECT_EQ(settings.committedTransactions(), 1u);
    EXPECT_EQ(Log::get().count("could not save"), 1u);  // one line per failing streak
    EXPECT_EQ(settings.getInt("cash"), 130);            // play reads what it wrote

    // The disk frees up; with no new change the writer tries again on its own.
    gDiskFull = false;
    for (int i = 0; i < 400 && settings.committedTransactions() < 2; ++i)
      std::this_thread::sleep_for(10ms);
    EXPECT_EQ(settings.committedTransactions(), 2u);
    EXPECT_TRUE(Log::get().contains("works again"));
  }
  // Reopened by a fresh store (through the system's own file system): every queued frame landed.
  Log::get().mark();
  {
    Settings reopened(path);
    EXPECT_EQ(reopened.getInt("cash"), 130);
    EXPECT_EQ(reopened.getString("last"), "frame 30");
    EXPECT_TRUE(Log::get().captured().empty()) << Log::get().captured().front();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  Log::get().setQuiet(false);
  Log::get().stopCapture();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
