// Read and write errors of the file layer: the system's message on the first line and why on the second; a refused
// save writes nothing, and a save put back to the last byte leaves no copy and names none.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "documents/LibTabulo.h"
#include "documents/OldContentCopy.h"
#include "documents/ReplaceFile.h"
#include "tests/documents/FullTempFolders.h"
#include "tests/documents/CacheCopies.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kWriteError = "ファイル書き込み中にエラーが発生しました。";
const std::string kReadError = "ファイル読み込み中にエラーが発生しました。";

// A tmpfs of `size` mounted on a new test folder; empty when not root.
std::string MountSmallDisk(const char* name, const std::string& options) {
  if (!OwnMountNamespace()) return {};
  const std::string dir = MakeTestDir(name);
  return mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0 ? dir : std::string();
}

std::string Write(const std::string& path, const std::string& text = "x=1\r\n") {
  std::string error;
  EXPECT_FALSE(WriteDataFile(path, TINIDoc(), text, error)) << path;
  return U8(error);
}

}  // namespace

// Each refused save: the message, the reason under it, and nothing written.
TEST(FileErrorReasonTest, ARefusedSaveSaysWhy) {
  const std::string dir = MakeTestDir("reason-save");
  mkfifo((dir + "/pipe.kqd").c_str(), 0600);
  std::filesystem::create_directory(dir + "/folder.kqd");
  const struct {
    const char* what;
    std::string path;
    std::string reason;
  } cases[] = {
      {"a named pipe", dir + "/pipe.kqd", "通常のファイルではありません（パイプや装置など）。"},
      {"a folder", dir + "/folder.kqd", "同じ名前のフォルダがあります。"},
      {"a file in the folder's place", dir + "/pipe.kqd/a.kqd", "フォルダの位置に同じ名前のファイルがあります。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write(c.path), kWriteError + "\r\n" + c.reason) << c.what;
  }
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"folder.kqd", "pipe.kqd"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/folder.kqd"));
}

// A folder the user may not write: read-only for the user, or a read-only
// file system (root passes the modes, so it gets the mount).
TEST(FileErrorReasonTest, AReadOnlyPlaceSaysWhy) {
  if (geteuid() != 0) {
    const std::string dir = MakeTestDir("reason-readonly");
    WriteWholeFile(dir + "/old.kqd", "old");
    chmod(dir.c_str(), 0555);
    EXPECT_EQ(Write(dir + "/new.kqd"), kWriteError + "\r\nアクセス権がありません。");
    chmod((dir + "/old.kqd").c_str(), 0444);
    EXPECT_EQ(Write(dir + "/old.kqd"), kWriteError + "\r\nアクセス権がありません。");
    EXPECT_EQ(ReadWholeFile(dir + "/old.kqd"), "old");
    chmod(dir.c_str(), 0755);
    return;
  }
  const std::string disk = MountSmallDisk("reason-rofs", "size=64k,mode=0755");
  ASSERT_FALSE(disk.empty());
  WriteWholeFile(disk + "/old.kqd", "old");
  ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  for (const char* name : {"/new.kqd", "/old.kqd"})
    EXPECT_EQ(Write(disk + name), kWriteError + "\r\n読み取り専用のファイルシステムです。") << name;
  EXPECT_EQ(ReadWholeFile(disk + "/old.kqd"), "old");
  umount2(disk.c_str(), MNT_DETACH);
}

// A full disk stops a new note (a note written in place is put back, see
// LibTabuloTest) and the message says so; nothing is left of the new note.
TEST(FileErrorReasonTest, AFullDiskSaysWhy) {
  const std::string disk = MountSmallDisk("reason-full", "size=64k,mode=0755");
  if (disk.empty()) GTEST_SKIP() << "needs root to mount a small disk";
  ASSERT_TRUE(FillToTheLastByte(disk + "/filler"));
  EXPECT_EQ(Write(disk + "/new.kqd"), kWriteError + "\r\nディスクの空き容量が足りません。");
  EXPECT_FALSE(std::filesystem::exists(disk + "/new.kqd"));
  umount2(disk.c_str(), MNT_DETACH);
}

// A save in place that stops after it began to write puts the old content
// back from its copy: when that worked, there is nothing to point to.
TEST(FileErrorReasonTest, AnAbandonedSavePutBackLeavesNoCopy) {
  const std::string dir = MakeTestDir("reason-putback");
  const std::string note = dir + "/note.kqd";
  WriteWholeFile(note, "the old content");
  std::filesystem::create_hard_link(note, dir + "/other.kqd");
  std::string copy = "unset";
  {
    TReplacingFile out(note);
    ASSERT_EQ(out.Route(), TSaveRoute::InPlace);
    out.Stream().Write("the new content, longer than the old one", 40);
    ASSERT_EQ(CacheCopies().size(), 1u);
    copy = out.Abandon();
  }
  EXPECT_EQ(copy, "");
  EXPECT_EQ(ReadWholeFile(note), "the old content");
  EXPECT_TRUE(CacheCopies().empty());
}

// The cache folder refused for a note that must be written in place: the
// reason says which folder rule it broke.
TEST(FileErrorReasonTest, ARefusedCacheFolderSaysWhy) {
  const std::string dir = MakeTestDir("reason-cache");
  const std::string note = dir + "/note.kqd";
  WriteWholeFile(note, "old");
  std::filesystem::create_hard_link(note, dir + "/other.kqd");
  const std::string cache = TestRoot() + "/cache/Tabulo";
  std::filesystem::remove_all(cache);
  std::filesystem::create_directories(cache);
  chmod(cache.c_str(), 0777);
  EXPECT_EQ(Write(note), kWriteError + "\r\n他のユーザーも書き込めるフォルダのため使えません。");
  if (geteuid() == 0) {
    chmod(cache.c_str(), 0700);
    ASSERT_EQ(chown(cache.c_str(), 65534, 65534), 0);
    EXPECT_EQ(Write(note), kWriteError + "\r\n他のユーザーのフォルダのため使えません。");
  }
  EXPECT_EQ(ReadWholeFile(note), "old");
  std::filesystem::remove_all(cache);
}

// Another user's link in the note's place: not followed, and the box says so.
TEST(FileErrorReasonTest, AnotherUsersLinkSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link away";
  const std::string dir = MakeTestDir("reason-foreign");
  WriteWholeFile(dir + "/private.txt", "mine");
  std::filesystem::create_symlink(dir + "/private.txt", dir + "/a.kqd");
  ASSERT_EQ(lchown((dir + "/a.kqd").c_str(), 65534, 65534), 0);
  EXPECT_EQ(Write(dir + "/a.kqd"), kWriteError + "\r\n他のユーザーが作ったリンクを通るため使えません。");
  EXPECT_EQ(ReadWholeFile(dir + "/private.txt"), "mine");
}

// Notes that cannot be read: over the limit (as a plain file, or packed with a
// declared length its data could hold), a named pipe, a file the user may not
// read. A damaged header's impossible length is no size to report.
TEST(FileErrorReasonTest, AnUnreadableNoteSaysWhy) {
  const std::string dir = MakeTestDir("reason-read");
  // Sparse: the size costs no disk.
  const std::string plain = dir + "/plain.kqd";
  WriteWholeFile(plain, "<?xml version=\"1.0\"?><ROOT/>");
  ASSERT_EQ(truncate(plain.c_str(), 82'000'000), 0);
  const auto packed = [&](const std::string& name, uint64_t length, size_t body) {
    std::string bytes = "PXML";
    bytes.append(4, '\0');
    for (int i = 0; i < 8; ++i) bytes += char((length >> (8 * i)) & 0xFF);
    bytes.append(body, 'x');
    WriteWholeFile(dir + "/" + name, bytes);
    return dir + "/" + name;
  };
  mkfifo((dir + "/pipe.kqd").c_str(), 0600);
  const struct {
    const char* what;
    std::string path;
    std::string reason;
  } cases[] = {
      {"a plain note over the limit", plain,
       "ファイルの大きさ 82000000 バイトが上限の 67108864 バイトを超えています。"},
      {"a packed note over the limit", packed("packed.kqd", 82'000'000, 80'000),
       "ファイルの大きさ 82000000 バイトが上限の 67108864 バイトを超えています。"},
      {"a length no data that small could hold", packed("damaged.kqd", 82'000'000, 100), ""},
      {"a named pipe", dir + "/pipe.kqd", "通常のファイルではありません（パイプや装置など）。"},
  };
  TINIDoc doc;
  std::string text, error;
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadDataFile(c.path, doc, text, error)) << c.what;
    EXPECT_EQ(U8(error), c.reason.empty() ? kReadError : kReadError + "\r\n" + c.reason) << c.what;
  }
  EXPECT_FALSE(ReadLibraryFile(plain, text, error));
  EXPECT_EQ(U8(error),
            "算式ライブラリファイル読み込み中にエラーが発生しました。\r\n"
            "ファイルの大きさ 82000000 バイトが上限の 67108864 バイトを超えています。");
  if (geteuid() != 0) {
    WriteWholeFile(dir + "/closed.kqd", "PXML closed to the user");
    chmod((dir + "/closed.kqd").c_str(), 0);
    EXPECT_FALSE(ReadDataFile(dir + "/closed.kqd", doc, text, error));
    EXPECT_EQ(U8(error), kReadError + "\r\nアクセス権がありません。");
  }
}

// No folder for a work file at all: the shared temporary folder missing, no
// session runtime folder, and the user's own one open to others. The refusals
// are checks of our own, so the message stands alone; the folders found on
// the way are no reason.
TEST(FileErrorReasonTest, NoFolderForAWorkFileTellsNoFalseReason) {
  const std::string dir = MakeTestDir("reason-work");
  WriteWholeFile(dir + "/note.kqd", "<?xml version=\"1.0\"?><ROOT/>");
  const std::string run = TestRoot() + "/cache/Tabulo/run";
  std::filesystem::create_directories(run);
  chmod(run.c_str(), 0755);
  const std::string tmpdir = std::getenv("TMPDIR"), runtime = std::getenv("XDG_RUNTIME_DIR");
  setenv("TMPDIR", (dir + "/missing").c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");
  TINIDoc doc;
  std::string text, error;
  EXPECT_FALSE(ReadDataFile(dir + "/note.kqd", doc, text, error));
  EXPECT_EQ(U8(error), kReadError);
  setenv("TMPDIR", tmpdir.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::filesystem::remove_all(TestRoot() + "/cache/Tabulo");
}

// A copy is found and removed only for the file it was made from: one that
// bears the note's device and inode but is older than the note (left by a
// removed file whose inode the note was given) stays, and no reader names it.
TEST(FileErrorReasonTest, ACopyOfAnEarlierFileWithTheSameInodeStays) {
  const std::string dir = MakeTestDir("reason-inode");
  const std::string note = dir + "/note.kqd";
  WriteWholeFile(note, "PXML damaged");
  std::filesystem::create_hard_link(note, dir + "/other.kqd");  // written in place: the inode stays
  TCopyKey key;
  ASSERT_TRUE(CopyKeyOf(note, key));
  if (!key.born) GTEST_SKIP() << "the file system records no birth time";
  const std::string cache = TestRoot() + "/cache/Tabulo";
  std::filesystem::create_directories(cache);
  std::filesystem::permissions(cache, std::filesystem::perms::owner_all);
  const std::string earlier = cache + "/" + NewCopyName("gone.kqd", key, 1);
  const std::string own = cache + "/" + NewCopyName("note.kqd", key, 2);
  WriteWholeFile(earlier, "the removed file's old content");
  WriteWholeFile(own, "the note's old content");
  const struct timespec before[2] = {{key.birthSeconds - 60, 0}, {key.birthSeconds - 60, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, earlier.c_str(), before, 0), 0);

  EXPECT_EQ(UnfinishedSaveCopy(note), own);
  std::string error;
  ASSERT_TRUE(WriteDataFile(note, TINIDoc(), "new=2\r\n", error)) << U8(error);
  EXPECT_TRUE(std::filesystem::exists(earlier));
  EXPECT_FALSE(std::filesystem::exists(own));
  std::filesystem::remove_all(cache);
}
