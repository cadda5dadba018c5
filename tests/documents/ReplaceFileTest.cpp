// Saving over a file: the route, in-place writes, killed saves, stale temporaries, links followed or refused.
#include "documents/ReplaceFile.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "documents/LibTabulo.h"
#include "documents/UnitXMLTag.h"
#include "platform/FilePlace.h"
#include "platform/UniqueFile.h"

#include "tests/documents/CacheCopies.h"
#include "tests/support/TestSupport.h"
#include "tests/documents/XmlFixtures.h"

namespace {

// The walk of a save meets a link of another user than `user` or root.
bool ForeignLinkOnTheWay(const std::string& nativePath, uid_t user) {
  plat::TFilePlace place;
  return place.Find(nativePath, user) == plat::TPlaceFault::ForeignLink;
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(ReplaceFileTest, RouteKeepsOwnerLinksAndNeedsAWritableFolder) {
  const struct {
    const char* what;
    TSaveTarget target;
    TSaveRoute route;
  } cases[] = {
      {"new file", {false, false, 1, true}, TSaveRoute::Replace},
      {"new file in a read-only folder (its creation fails)", {false, false, 1, false}, TSaveRoute::Replace},
      {"own file", {true, true, 1, true}, TSaveRoute::Replace},
      {"own file in a read-only folder", {true, true, 1, false}, TSaveRoute::InPlace},
      {"another user's file", {true, false, 1, true}, TSaveRoute::InPlace},
      {"another user's file in a sticky folder", {true, false, 1, false}, TSaveRoute::InPlace},
      {"hard-linked file", {true, true, 2, true}, TSaveRoute::InPlace},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseSaveRoute(c.target), c.route) << c.what;
}

// A file with a second link is written in place: both names keep showing the
// same file, and the copy of the old content is gone once the write is done.
TEST(ReplaceFileTest, HardLinkedFileIsWrittenInPlace) {
  const std::string dir = MakeTestDir("replace-hardlink");
  const std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "the old content, longer than the new");
  chmod(target.c_str(), 0640);
  std::filesystem::create_hard_link(target, dir + "/other.kqd");
  const ino_t inode = Inode(target);
  {
    TReplacingFile out(target);
    EXPECT_EQ(out.Route(), TSaveRoute::InPlace);
    ASSERT_EQ(CacheCopies().size(), 1u) << "the old content is kept while the file is written";
    EXPECT_EQ(ReadWholeFile(TestRoot() + "/cache/Tabulo/" + CacheCopies()[0]), "the old content, longer than the new");
    out.Stream().Write("new", 3);
    out.Commit();
  }
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(ReadWholeFile(dir + "/other.kqd"), "new");
  EXPECT_EQ(Inode(target), inode);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(CacheCopies().empty());
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"note.kqd", "other.kqd"}));

  // Abandoned half-way: the old content is put back, and with that its copy
  // is of no more use.
  std::string copy = "unset";
  {
    TReplacingFile out(target);
    out.Stream().Write("half", 4);
    copy = out.Abandon();
  }
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(copy, "");
  EXPECT_TRUE(CacheCopies().empty());
  // Abandoned before a byte was written: nothing to keep.
  { TReplacingFile out(target); }
  EXPECT_TRUE(CacheCopies().empty());
}

// Another user's note that the user may write (root may, whatever its mode)
// keeps its owner and its inode.
TEST(ReplaceFileTest, AnotherUsersFileKeepsItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
  const std::string dir = MakeTestDir("replace-owner");
  const std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "old");
  chmod(target.c_str(), 0666);
  ASSERT_EQ(chown(target.c_str(), 12345, 12345), 0);
  const ino_t inode = Inode(target);
  {
    TReplacingFile out(target);
    EXPECT_EQ(out.Route(), TSaveRoute::InPlace);
    out.Stream().Write("new", 3);
    out.Commit();
  }
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 12345u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_TRUE(CacheCopies().empty());
}

// Saves killed at any moment leave the note, old or new, and nothing else.
TEST(ReplaceFileTest, KilledSavesLeaveNoFileBeside) {
  const std::string dir = MakeTestDir("replace-killed");
  const std::string target = dir + "/note.kqd";
  std::string text;
  for (int i = 0; text.size() < 2'000'000; ++i) text += std::to_string(i * 7919) + "\r\n";
  XorShift64 random(42);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        TXMLTag xml;
        xml.WriteText(xml.NewDocument(), text, "E");
        xml.SaveToFile(target);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 60000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::vector<std::string> names = FolderNames(dir);
    EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"note.kqd"}) << names.back();
  }
}

// Temporaries named by a process that is gone are removed at the next save
// in their folder; those of live processes, of other machines and of other
// programs stay.
TEST(ReplaceFileTest, StaleTemporariesOfDeadProcessesAreRemoved) {
  const std::string dir = MakeTestDir("replace-stale");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string path;
    const int fd = plat::CreateUniqueFile([&] { return dir + "/" + plat::TemporaryName(0xABCD); }, 0600, path);
    _exit(fd >= 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
  const std::string deadName = FolderNames(dir).at(0);
  const std::string own = dir + "/" + plat::TemporaryName(0xABCD);
  std::string elsewhere = deadName;
  elsewhere[elsewhere.find('-') + 1] ^= 1;  // the mark of another machine
  WriteWholeFile(dir + "/" + elsewhere, "");
  WriteWholeFile(dir + "/XT$1234ABCD.$$$", "");
  WriteWholeFile(own, "");
  WriteWholeFile(dir + "/note.kqd", "old");
  {
    TReplacingFile out(dir + "/note.kqd");
    out.Stream().Write("new", 3);
    out.Commit();
  }
  std::vector<std::string> expected = {elsewhere, "XT$1234ABCD.$$$", own.substr(dir.size() + 1), "note.kqd"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderNames(dir), expected) << deadName << " should be gone";
}

TEST(ReplaceFileTest, TargetChangesOnlyOnCommit) {
  std::string dir = MakeTestDir("replace");
  std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "old");
  chmod(target.c_str(), 0640);
  {
    TReplacingFile out(target);
    out.Stream().Write("half", 4);
    EXPECT_EQ(ReadWholeFile(target), "old");
  }
  EXPECT_EQ(ReadWholeFile(target), "old") << "abandoned without Commit";
  EXPECT_TRUE(WorkFilesIn(dir).empty());

  {
    TReplacingFile out(target);
    out.Stream().Write("new", 3);
    out.Commit();
  }
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_TRUE(WorkFilesIn(dir).empty());
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
}

TEST(ReplaceFileTest, SavingThroughALinkWritesTheLinkedFile) {
  std::string dir = MakeTestDir("replace-link");
  std::filesystem::create_directories(dir + "/real");
  WriteWholeFile(dir + "/real/note.kqd", "old");
  std::filesystem::create_symlink(dir + "/real/note.kqd", dir + "/link.kqd");
  {
    TReplacingFile out(dir + "/link.kqd");
    out.Stream().Write("new", 3);
    out.Commit();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.kqd"));
  EXPECT_EQ(ReadWholeFile(dir + "/real/note.kqd"), "new");
}

// A link that leads to no file is refused and stays as it was: the save
// neither replaces the link by a file of its own nor creates anything.
TEST(ReplaceFileTest, ALinkToNoFileIsRefused) {
  const std::string dir = MakeTestDir("replace-dangling");
  std::filesystem::create_directories(dir + "/real");
  const struct {
    const char* what;
    std::string link;
    std::string leadsTo;
  } cases[] = {
      {"missing file", dir + "/dangling.kqd", dir + "/real/gone.kqd"},
      {"missing folder", dir + "/nowhere.kqd", dir + "/none/gone.kqd"},
      {"link to itself", dir + "/self.kqd", dir + "/self.kqd"},
      {"link to a folder", dir + "/folder.kqd", dir + "/real"},
  };
  for (const auto& c : cases) {
    std::filesystem::create_symlink(c.leadsTo, c.link);
    EXPECT_THROW(TReplacingFile{c.link}, EFCreateError) << c.what;
    EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.what;
    EXPECT_EQ(std::filesystem::read_symlink(c.link), c.leadsTo) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/real/gone.kqd"));
  EXPECT_TRUE(WorkFilesIn(dir).empty());
  EXPECT_TRUE(WorkFilesIn(dir + "/real").empty());
}

// A chain of links and a link in the folder part both lead to the file itself.
TEST(ReplaceFileTest, ChainsOfLinksWriteTheLastFile) {
  const std::string dir = MakeTestDir("replace-chain");
  std::filesystem::create_directories(dir + "/real");
  WriteWholeFile(dir + "/real/note.kqd", "old");
  std::filesystem::create_symlink(dir + "/real/note.kqd", dir + "/first.kqd");
  std::filesystem::create_symlink("first.kqd", dir + "/second.kqd");
  std::filesystem::create_symlink(dir + "/real", dir + "/linked-folder");
  for (const std::string& path : {dir + "/second.kqd", dir + "/linked-folder/note.kqd"}) {
    {
      TReplacingFile out(path);
      out.Stream().Write(path.data(), path.size());
      out.Commit();
    }
    EXPECT_EQ(ReadWholeFile(dir + "/real/note.kqd"), path);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/first.kqd"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/second.kqd"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/linked-folder"));
}

TEST(ReplaceFileTest, AFolderIsNotReplaced) {
  std::string dir = MakeTestDir("replace-dir");
  std::filesystem::create_directories(dir + "/sub");
  EXPECT_THROW(TReplacingFile(dir + "/sub"), EFCreateError);
  EXPECT_THROW(TReplacingFile(dir + "/missing/x.kqd"), EFCreateError);
}

// A note written in place whose save is killed half-way: the new length in
// its header, the old text behind it. _exit leaves as a kill does, without
// the save putting anything back.
void TearInPlace(const std::string& note) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TReplacingFile out(note);
    out.Stream().Write("PXML\0\0\0\0\xFF\xFF\0\0\0\0\0\0", 16);
    _exit(out.Route() == TSaveRoute::InPlace ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(status, 0);
}

// A killed save in place leaves a torn note: the read error names the copy of
// its old content, which opens as the note did. A finished save of the note
// removes its copies (at most one is kept while a save runs), and leaves the
// copies of another note of the same name alone.
TEST(ReplaceFileTest, ATornNoteNamesTheCopyOfItsOldContent) {
  const std::string dir = MakeTestDir("replace-torn");
  for (const char* folder : {"/a", "/b"}) std::filesystem::create_directories(dir + folder);
  const std::string note = dir + "/a/note.kqd", other = dir + "/b/note.kqd";
  std::string error, text;
  TINIDoc doc;
  for (const std::string& path : {note, other}) {
    ASSERT_TRUE(WriteDataFile(path, TINIDoc(), "old=1\r\n", error)) << U8(error);
    std::filesystem::create_hard_link(path, path + ".link");  // so it is written in place
  }
  TearInPlace(other);
  const std::vector<std::string> otherCopies = CacheCopies();
  ASSERT_EQ(otherCopies.size(), 1u);
  TearInPlace(note);
  ASSERT_EQ(CacheCopies().size(), 2u);

  EXPECT_FALSE(ReadDataFile(note, doc, text, error));
  const std::string head = "ファイル読み込み中にエラーが発生しました。\r\n元の内容は次のファイルに残してあります。\r\n";
  ASSERT_EQ(U8(error).rfind(head, 0), 0u) << U8(error);
  const std::string copy = error.substr(SJ(head).size());
  EXPECT_EQ(copy.rfind(TestRoot() + "/cache/Tabulo/note-", 0), 0u) << copy;
  EXPECT_NE(copy, TestRoot() + "/cache/Tabulo/" + otherCopies[0]) << "the copy of the other note";
  ASSERT_TRUE(ReadDataFile(copy, doc, text, error)) << U8(error);
  EXPECT_EQ(text, "old=1\r\n");
  // The library reader points to it too.
  EXPECT_FALSE(ReadLibraryFile(note, text, error));
  EXPECT_NE(error.find(copy), std::string::npos) << U8(error);

  // Killed twice: the newest copy is named.
  TearInPlace(note);
  EXPECT_EQ(CacheCopies().size(), 3u);
  EXPECT_FALSE(ReadDataFile(note, doc, text, error));
  EXPECT_EQ(error.find(copy), std::string::npos) << U8(error);

  // A finished save removes the note's copies, not the other note's.
  ASSERT_TRUE(WriteDataFile(note, TINIDoc(), "new=2\r\n", error)) << U8(error);
  EXPECT_EQ(CacheCopies(), otherCopies);
  EXPECT_FALSE(ReadDataFile(other, doc, text, error));
  EXPECT_NE(error.find(otherCopies[0]), std::string::npos) << U8(error);
  // A note that fails to read without a copy says only that.
  WriteWholeFile(dir + "/a/plain.kqd", "PXML damaged");
  EXPECT_FALSE(ReadDataFile(dir + "/a/plain.kqd", doc, text, error));
  EXPECT_EQ(U8(error), "ファイル読み込み中にエラーが発生しました。");
  // A finished save on the other route (a new file renamed over the note) removes them too.
  std::filesystem::remove(other + ".link");
  ASSERT_TRUE(WriteDataFile(other, TINIDoc(), "new=2\r\n", error)) << U8(error);
  EXPECT_TRUE(CacheCopies().empty());
}

// A failed save in place puts the old content back from the copy it wrote,
// read through its own descriptor: a file put under the copy's name
// meanwhile is not what the note gets back, nor removed with the copy.
TEST(ReplaceFileTest, ARestoreReadsTheCopyItWrote) {
  const std::string dir = MakeTestDir("replace-restore");
  const std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "the old content");
  std::filesystem::create_hard_link(target, dir + "/other.kqd");
  std::string copy = "unset", name;
  {
    TReplacingFile out(target);
    ASSERT_EQ(out.Route(), TSaveRoute::InPlace);
    out.Stream().Write("half", 4);
    ASSERT_EQ(CacheCopies().size(), 1u);
    name = TestRoot() + "/cache/Tabulo/" + CacheCopies()[0];
    std::filesystem::remove(name);
    WriteWholeFile(name, "planted bytes of another");
    copy = out.Abandon();
  }
  EXPECT_EQ(ReadWholeFile(target), "the old content");
  EXPECT_EQ(copy, "") << "put back to the last byte";
  EXPECT_EQ(ReadWholeFile(name), "planted bytes of another");
  std::filesystem::remove_all(TestRoot() + "/cache/Tabulo");
}

// The cache folder is used only when nobody but the user can reach it;
// otherwise a note that must be written in place is not touched at all.
TEST(ReplaceFileTest, ACacheFolderOthersMayUseIsRefused) {
  const std::string dir = MakeTestDir("replace-cache");
  const std::string target = dir + "/note.kqd";
  WriteWholeFile(target, "old");
  std::filesystem::create_hard_link(target, dir + "/other.kqd");
  const std::string cache = TestRoot() + "/cache/Tabulo";
  const std::string shared = dir + "/shared";
  std::filesystem::create_directory(shared);
  chmod(shared.c_str(), 01777);
  const struct {
    const char* what;
    std::function<void()> make;
    bool needsRoot;
  } cases[] = {
      {"open to all",
       [&] {
         std::filesystem::create_directories(cache);
         chmod(cache.c_str(), 0777);
       },
       false},
      {"open to the group",
       [&] {
         std::filesystem::create_directories(cache);
         chmod(cache.c_str(), 0770);
       },
       false},
      {"a link to a shared folder",
       [&] {
         std::filesystem::create_directories(TestRoot() + "/cache");
         std::filesystem::create_directory_symlink(shared, cache);
       },
       false},
      {"another user's",
       [&] {
         std::filesystem::create_directories(cache);
         chmod(cache.c_str(), 0700);
         ASSERT_EQ(chown(cache.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && geteuid() != 0) continue;
    std::filesystem::remove_all(cache);
    c.make();
    EXPECT_THROW(TReplacingFile{target}, EFCreateError) << c.what;
    EXPECT_EQ(ReadWholeFile(target), "old") << c.what;
  }
  EXPECT_TRUE(std::filesystem::is_empty(shared));
  std::filesystem::remove_all(cache);
}

// A save never writes through a link that another user put in place of the
// note (in a folder others may write): the file it leads to stays as it was.
// The user's own links and root's are followed; a link met in the folder
// part counts as one at the end.
TEST(ReplaceFileTest, AnotherUsersLinkIsNeverWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link away";
  const std::string dir = MakeTestDir("replace-foreign");
  const std::string group = dir + "/group";
  std::filesystem::create_directories(group);
  chmod(group.c_str(), 0777);
  const std::string secret = dir + "/private.txt";
  WriteWholeFile(secret, "the user's own file");
  const std::string note = group + "/a.kqd";
  std::filesystem::create_symlink(secret, note);
  ASSERT_EQ(lchown(note.c_str(), 65534, 65534), 0);
  std::string error;
  EXPECT_FALSE(WriteDataFile(note, TINIDoc(), "x=1\r\n", error));
  EXPECT_EQ(U8(error),
            "ファイル書き込み中にエラーが発生しました。\r\n他のユーザーが作ったリンクを通るため使えません。");
  EXPECT_EQ(ReadWholeFile(secret), "the user's own file");
  EXPECT_TRUE(std::filesystem::is_symlink(note));

  // A linked folder of another user.
  std::filesystem::create_directories(dir + "/real");
  std::filesystem::create_directory_symlink(dir + "/real", group + "/folder");
  ASSERT_EQ(lchown((group + "/folder").c_str(), 65534, 65534), 0);
  EXPECT_THROW(TReplacingFile{group + "/folder/b.kqd"}, EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(dir + "/real/b.kqd"));

  // Root's link is followed.
  ASSERT_EQ(lchown((group + "/folder").c_str(), 0, 0), 0);
  ASSERT_TRUE(WriteDataFile(group + "/folder/b.kqd", TINIDoc(), "x=1\r\n", error)) << U8(error);
  EXPECT_TRUE(std::filesystem::exists(dir + "/real/b.kqd"));
}

// The walk for a user meets links that user did not make: at the end, in the
// folder part, and after "..". The links here are the test's own (root gives
// them away, as root's own would be followed): a walk for another user than
// their owner stops at them, one for their owner goes on.
TEST(ReplaceFileTest, TheWalkStopsAtLinksOfAnotherUser) {
  const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
  const uid_t other = owner == 1000 ? 1001 : 1000;
  const std::string dir = MakeTestDir("walk-foreign");
  WriteWholeFile(dir + "/private.txt", "x");
  std::filesystem::create_directories(dir + "/real");
  std::filesystem::create_symlink(dir + "/private.txt", dir + "/a.kqd");
  std::filesystem::create_directory_symlink(dir + "/real", dir + "/folder");
  for (const char* link : {"/a.kqd", "/folder"}) {
    if (geteuid() == 0) {
      ASSERT_EQ(lchown((dir + link).c_str(), owner, owner), 0);
    }
  }
  ASSERT_EQ(chdir(dir.c_str()), 0);
  const struct {
    std::string path;
    bool foreign;
  } cases[] = {
      {dir + "/a.kqd", true},  {dir + "/folder/b.kqd", true}, {"folder/../folder/b.kqd", true},
      {"real/../a.kqd", true}, {"real/b.kqd", false},         {dir + "/private.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForeignLinkOnTheWay(c.path, other), c.foreign) << c.path;
    EXPECT_FALSE(ForeignLinkOnTheWay(c.path, owner)) << c.path;
  }
  ASSERT_EQ(chdir("/"), 0);
}

// A note written in place that is as large as a disk but holds little: the
// copy of its old content costs the cache only that little, and a failed
// write puts back the very bytes, zeros where it wrote over a hole included;
// the copy then goes.
TEST(ReplaceFileTest, TheCopyOfASparseNoteKeepsItsHoles) {
  const std::string dir = MakeTestDir("replace-sparse");
  const std::string target = dir + "/note.kqd";
  constexpr off_t kSize = off_t{64} << 20;
  constexpr off_t kLittle = 1 << 20;  // far above the data, far below the size
  const std::string data(8192, 'd');
  const off_t islands[] = {0, kSize / 2};
  {
    const int fd = open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    for (const off_t at : islands) ASSERT_EQ(pwrite(fd, data.data(), data.size(), at), ssize_t(data.size()));
    ASSERT_EQ(ftruncate(fd, kSize), 0);
    close(fd);
  }
  const auto allocated = [](const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return off_t{st.st_blocks} * 512;
  };
  if (allocated(target) > kLittle) GTEST_SKIP() << "the file system keeps no holes";
  std::filesystem::create_hard_link(target, dir + "/other.kqd");  // so it is written in place
  std::string copy;
  {
    TReplacingFile out(target);
    ASSERT_EQ(out.Route(), TSaveRoute::InPlace);
    ASSERT_EQ(CacheCopies().size(), 1u);
    const std::string kept = TestRoot() + "/cache/Tabulo/" + CacheCopies()[0];
    EXPECT_EQ(std::filesystem::file_size(kept), uintmax_t(kSize));
    EXPECT_LT(allocated(kept), kLittle) << "the copy filled the holes";
    const std::string over(100000, 'x');  // over the first island and on into the hole behind it
    out.Stream().Write(over.data(), over.size());
    copy = out.Abandon();
  }
  EXPECT_EQ(copy, "");
  EXPECT_TRUE(CacheCopies().empty());
  std::string expected(static_cast<size_t>(kSize), '\0');
  for (const off_t at : islands) expected.replace(static_cast<size_t>(at), data.size(), data);
  const std::string restored = ReadWholeFile(target);
  EXPECT_EQ(restored.size(), expected.size());
  EXPECT_TRUE(restored == expected) << "first difference at "
                                    << std::mismatch(restored.begin(), restored.end(), expected.begin()).first -
                                           restored.begin();
  EXPECT_LT(allocated(target), kLittle) << "the restore filled the holes";
}

// Every name of a torn note finds the copy of its old content: the name it
// was saved under, a further hard link, and a link to it. A finished save
// under any of them removes the copy.
TEST(ReplaceFileTest, EveryNameOfATornNoteFindsItsCopy) {
  const std::string dir = MakeTestDir("replace-names");
  const std::string a = dir + "/a.kqd", b = dir + "/b.kqd", c = dir + "/c.kqd";
  std::string error, text;
  TINIDoc doc;
  ASSERT_TRUE(WriteDataFile(a, TINIDoc(), "old=1\r\n", error)) << U8(error);
  std::filesystem::create_hard_link(a, b);
  std::filesystem::create_symlink("a.kqd", c);
  TearInPlace(a);
  ASSERT_EQ(CacheCopies().size(), 1u);
  const std::string copy = TestRoot() + "/cache/Tabulo/" + CacheCopies()[0];
  EXPECT_EQ(CacheCopies()[0].rfind("a-", 0), 0u) << "named after the note";
  for (const std::string& name : {a, b, c}) {
    EXPECT_FALSE(ReadDataFile(name, doc, text, error)) << name;
    EXPECT_NE(error.find(copy), std::string::npos) << name << ": " << U8(error);
  }
  ASSERT_TRUE(WriteDataFile(b, TINIDoc(), "new=2\r\n", error)) << U8(error);
  EXPECT_TRUE(CacheCopies().empty());
}

// Copies that earlier versions named by the note's resolved path (the stem,
// the FNV-1a mark of the path, a number, the extension) are still found and
// still removed by a finished save.
TEST(ReplaceFileTest, CopiesNamedByPathAreStillFound) {
  const std::string dir = MakeTestDir("replace-path-named");
  const std::string note = dir + "/note.kqd";
  WriteWholeFile(note, "PXML damaged");
  uint64_t mark = 1469598103934665603ull;
  for (const char ch : note) mark = (mark ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  char name[64];
  std::snprintf(name, sizeof name, "note-%016llX-0000ABCD.kqd", static_cast<unsigned long long>(mark));
  const std::string cache = TestRoot() + "/cache/Tabulo";
  std::filesystem::create_directories(cache);
  std::filesystem::permissions(cache, std::filesystem::perms::owner_all);
  WriteWholeFile(cache + "/" + name, "old");
  std::string error, text;
  TINIDoc doc;
  EXPECT_FALSE(ReadDataFile(note, doc, text, error));
  EXPECT_NE(error.find(cache + "/" + name), std::string::npos) << U8(error);
  ASSERT_TRUE(WriteDataFile(note, TINIDoc(), "new=2\r\n", error)) << U8(error);
  EXPECT_TRUE(CacheCopies().empty());
}

// A new file is renamed only over the file that was checked: whatever took
// the note's name during the save stays, and the save fails.
TEST(ReplaceFileTest, WhatTookTheNotesNameDuringASaveStays) {
  const std::string dir = MakeTestDir("replace-taken");
  const std::string target = dir + "/note.kqd";
  const struct {
    const char* what;
    std::function<void()> take;
  } cases[] = {
      {"another file",
       [&] {
         WriteWholeFile(dir + "/other", "another file");
         std::filesystem::rename(dir + "/other", target);
       }},
      {"a link",
       [&] {
         std::filesystem::remove(target);
         std::filesystem::create_symlink(dir + "/elsewhere", target);
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(target);
    WriteWholeFile(target, "old");
    TReplacingFile out(target);
    ASSERT_EQ(out.Route(), TSaveRoute::Replace);
    out.Stream().Write("new", 3);
    c.take();
    EXPECT_THROW(out.Commit(), EWriteError) << c.what;
    if (std::filesystem::is_symlink(target))
      EXPECT_EQ(std::filesystem::read_symlink(target), dir + "/elsewhere") << c.what;
    else
      EXPECT_EQ(ReadWholeFile(target), "another file") << c.what;
    EXPECT_TRUE(WorkFilesIn(dir).empty()) << c.what;
  }
}

// Another user swaps their shared note, in a folder of theirs everyone may
// write, with a link of theirs to a private file of the user's, again and
// again, while the user saves the note: whichever a save meets, the private
// file is never written.
TEST(ReplaceFileTest, ALinkSwappedInDuringSavesIsNeverWrittenThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kOther = 54321;  // a user of no account: only its number counts
  const std::string dir = MakeTestDir("replace-swap");
  const std::string shared = dir + "/shared";
  std::filesystem::create_directory(shared);
  ASSERT_EQ(chown(shared.c_str(), kOther, kOther), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string secret = dir + "/private.txt";
  WriteWholeFile(secret, "the user's own file");
  chmod(secret.c_str(), 0600);
  const std::string note = shared + "/note.kqd";
  std::string error;
  ASSERT_TRUE(WriteDataFile(note, TINIDoc(), "x=0\r\n", error)) << U8(error);
  ASSERT_EQ(chown(note.c_str(), kOther, kOther), 0);
  ASSERT_EQ(chmod(note.c_str(), 0666), 0);
  std::filesystem::create_symlink(secret, shared + "/swap");
  ASSERT_EQ(lchown((shared + "/swap").c_str(), kOther, kOther), 0);

  // The other user reaches the folder through a descriptor opened before
  // becoming that user: the test's own folders are private.
  const int folder = open(shared.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  auto* swaps = static_cast<std::atomic<long>*>(
      mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(swaps, MAP_FAILED);
  new (swaps) std::atomic<long>(0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kOther, kOther, kOther) != 0 || setresuid(kOther, kOther, kOther) != 0)
      _exit(2);
    for (;;)
      if (renameat2(folder, "note.kqd", folder, "swap", RENAME_EXCHANGE) == 0) ++*swaps;
  }
  int refused = 0, status = 0;
  constexpr int kSaves = 300;
  bool untouched = true;
  for (int i = 0; i < kSaves && untouched; ++i) {
    if (!WriteDataFile(note, TINIDoc(), "x=" + std::to_string(i) + "\r\n", error)) ++refused;
    untouched = ReadWholeFile(secret) == "the user's own file";
    EXPECT_TRUE(untouched) << "save " << i << " wrote the private file";
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  close(folder);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the other user could not swap";
  EXPECT_GT(swaps->load(), 0);
  std::printf("%d saves, %d refused, %ld swaps\n", kSaves, refused, swaps->load());
  munmap(swaps, sizeof(std::atomic<long>));
  EXPECT_TRUE(CacheCopies().empty()) << "a refused save leaves no copy";
}

}  // namespace
