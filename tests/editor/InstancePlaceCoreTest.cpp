// Where the running editor is found: the drawn socket name and the private
// file that keeps it, the peer's user and the request a start makes of its
// argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/InstancePlace.h"
#include "tests/support/TestSupport.h"

using namespace editor;

TEST(InstancePlace, SocketNamesAreDrawnNotDerived) {
  TInstanceNameRandom random;
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<unsigned char>(i * 0x11);
  const std::string name = InstanceSocketName(1000, random);
  EXPECT_EQ(name, "tabulo-1000-00112233445566778899aabbccddeeff");
  // An abstract address: a leading zero byte, then the name, well within the
  // 108 bytes of a local socket's path.
  EXPECT_LE(name.size(), 64u);

  struct Case {
    const char* what;
    std::string text;
    bool isName;
  };
  const Case cases[] = {
      {"as drawn", name, true},
      {"another user's", InstanceSocketName(1001, random), false},
      {"a digit short", name.substr(0, name.size() - 1), false},
      {"a digit more", name + "0", false},
      {"upper-case digits", "tabulo-1000-00112233445566778899AABBCCDDEEFF", false},
      {"no hexadecimal digit", "tabulo-1000-00112233445566778899aabbccddeefg", false},
      {"a zero byte", std::string("tabulo-1000-00112233445566778899aabbccddee\0f", 44), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInstanceSocketName(c.text, 1000), c.isName) << c.what;
}

namespace {

std::string AddressPath(const std::string& folder) { return folder + "/" + InstanceAddressFile; }

// The names in a folder, sorted.
std::string FolderEntries(const std::string& folder) {
  std::string names;
  DIR* dir = opendir(folder.c_str());
  std::vector<std::string> list;
  while (dirent* entry = dir ? readdir(dir) : nullptr)
    if (entry->d_name[0] != '.') list.push_back(entry->d_name);
  if (dir) closedir(dir);
  std::sort(list.begin(), list.end());
  for (const std::string& name : list) names += name + " ";
  return names;
}

}  // namespace

TEST(InstancePlace, TheAddressFileIsPrivateAndReplacedInOneStep) {
  const uid_t me = geteuid();
  const std::string folder = MakeTestDir("address");
  const std::string first = InstanceSocketName(me, TInstanceNameRandom{1});
  const std::string second = InstanceSocketName(me, TInstanceNameRandom{2});
  // However open the umask, the file is the user's alone.
  const mode_t old = umask(0);
  EXPECT_TRUE(WriteInstanceAddress(folder, first));
  umask(old);
  struct stat st {};
  ASSERT_EQ(lstat(AddressPath(folder).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadWholeFile(AddressPath(folder)), first + "\n");
  EXPECT_EQ(ReadInstanceAddress(folder, me), first);

  // A new name is a new file put in the old one's place: one that had the
  // old file open still reads the old name whole.
  const int reader = open(AddressPath(folder).c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteInstanceAddress(folder, second));
  char buffer[128] = {};
  EXPECT_EQ(read(reader, buffer, sizeof buffer), static_cast<ssize_t>(first.size() + 1));
  close(reader);
  EXPECT_EQ(std::string(buffer), first + "\n");
  EXPECT_EQ(ReadInstanceAddress(folder, me), second);
  EXPECT_EQ(FolderEntries(folder), std::string(InstanceAddressFile) + " ");

  EXPECT_FALSE(WriteInstanceAddress(folder + "/no-such-folder", first));
}

// Anything but the user's own private file holding one name reads as no
// editor at all.
TEST(InstancePlace, AnAddressFileThatIsNotSoundGivesNoName) {
  const uid_t me = geteuid();
  const std::string name = InstanceSocketName(me, TInstanceNameRandom{7});
  const auto plain = [](const std::string& path, const std::string& bytes, mode_t mode) {
    WriteWholeFile(path, bytes);
    chmod(path.c_str(), mode);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}},
      {"empty", [&](const std::string& path) { plain(path, "", 0600); }},
      {"garbled", [&](const std::string& path) { plain(path, "tabulo-garbage\n", 0600); }},
      {"no line end", [&](const std::string& path) { plain(path, name, 0600); }},
      {"two lines", [&](const std::string& path) { plain(path, name + "\n" + name + "\n", 0600); }},
      {"another user's name",
       [&](const std::string& path) { plain(path, InstanceSocketName(me + 1, TInstanceNameRandom{7}) + "\n", 0600); }},
      {"long", [&](const std::string& path) { plain(path, name + "\n" + std::string(1 << 20, 'x'), 0600); }},
      {"others may read it", [&](const std::string& path) { plain(path, name + "\n", 0644); }},
      {"a link to a sound file",
       [&](const std::string& path) {
         plain(path + ".real", name + "\n", 0600);
         symlink((path + ".real").c_str(), path.c_str());
       }},
      {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }},
      {"a FIFO, which must not hold the reader up", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
  };
  for (const Case& c : cases) {
    const std::string folder = MakeTestDir("bad-address");
    c.make(AddressPath(folder));
    EXPECT_EQ(ReadInstanceAddress(folder, me), "") << c.what;
  }
  // Another user's file, though it holds this user's name (only the
  // superuser can give a file away).
  if (me == 0) {
    const std::string folder = MakeTestDir("foreign-address");
    ASSERT_TRUE(WriteInstanceAddress(folder, name));
    ASSERT_EQ(chown(AddressPath(folder).c_str(), 65534, 65534), 0);
    EXPECT_EQ(ReadInstanceAddress(folder, me), "");
  }
}

TEST(InstancePlace, ThePeerOfALocalSocketIsKnown) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  uid_t user = 12345;
  EXPECT_TRUE(PeerUser(pair[0], user));
  EXPECT_EQ(user, geteuid());
  close(pair[0]);
  close(pair[1]);
  EXPECT_FALSE(PeerUser(-1, user));
  int notSocket[2];
  ASSERT_EQ(pipe(notSocket), 0);
  EXPECT_FALSE(PeerUser(notSocket[0], user));
  close(notSocket[0]);
  close(notSocket[1]);
}

// The receipt settles whether the editor took a request: it is sent only
// while the start still listens, and a start that stops listening still gets
// one sent before. A start that gets none was refused, so the editor does not
// act, and a start that gets one never reports the request as lost.
TEST(InstancePlace, AReceiptIsTakenOrRefusedNeverBoth) {
  struct Case {
    const char* what;
    bool editorFirst;  // the editor sends before the start gives up
    bool startGone;    // the start has closed its end, too
    bool sent;         // the editor's receipt was written
    bool received;     // the start found it
  };
  const Case cases[] = {
      {"sent before the start gave up", true, false, true, true},
      {"sent after the start gave up", false, false, false, false},
      {"sent after the start closed", false, true, false, false},
  };
  for (const Case& c : cases) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    const int start = pair[0], editor = pair[1];
    bool sent = false, received = false;
    char byte = 0;
    if (c.editorFirst) sent = SendInstanceReceipt(editor);
    received = TakeLastReceipt(start, byte);
    if (c.startGone) close(start);
    if (!c.editorFirst) sent = SendInstanceReceipt(editor);
    EXPECT_EQ(sent, c.sent) << c.what;
    EXPECT_EQ(received, c.received) << c.what;
    if (received) {
      EXPECT_EQ(byte, InstanceReceipt) << c.what;
    }
    if (!c.startGone) close(start);
    close(editor);
  }
  char byte = 0;
  EXPECT_FALSE(SendInstanceReceipt(-1));
  EXPECT_FALSE(TakeLastReceipt(-1, byte));
}

TEST(InstancePlace, TheRequestOfAnArgument) {
  struct Case {
    const char* what;
    const char* argument;
    TInstanceRequest request;
  };
  const std::string tooLong(InstanceFrameMax, 'a');
  const Case cases[] = {
      {"none", nullptr, {}},
      {"empty", "", {}},
      {"absolute", "/a/b.kqd", {TInstanceRequestKind::Open, "/a/b.kqd"}},
      {"relative", "b.kqd", {TInstanceRequestKind::Open, "/work/here/b.kqd"}},
      {"no code page 932 form, kept as given",
       "\xF0\x9F\x98\x80.kqd",
       {TInstanceRequestKind::Open, "/work/here/\xF0\x9F\x98\x80.kqd"}},
      {"too long for a frame", tooLong.c_str(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RequestFromArgument(c.argument, "/work/here"), c.request) << c.what;
  EXPECT_EQ(RequestFromArgument("b.kqd", "/").Path, "/b.kqd");
}
