// Where the running editor is found: which runtime folder is trusted, the
// socket address whatever the folder's length, the peer's user and the
// request a start makes of its argument.
#include <gtest/gtest.h>

#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/core/InstancePlace.h"
#include "tests/support/TestSupport.h"

using namespace editor;

TEST(InstancePlace, OnlyTheUsersOwnClosedFolderIsPrivate) {
  const uid_t me = 1000;
  struct Case {
    const char* what;
    TFolderStatus status;
    bool isPrivate;
  };
  const Case cases[] = {
      {"owned, 0700", {true, me, 0700}, true},
      {"owned, 0500", {true, me, 0500}, true},
      {"open to all, as /tmp", {true, me, 01777}, false},
      {"group may read", {true, me, 0740}, false},
      {"others may pass", {true, me, 0701}, false},
      {"another user's", {true, 0, 0700}, false},
      {"no folder", {false, me, 0700}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPrivateFolder(c.status, me), c.isPrivate) << c.what;
}

TEST(InstancePlace, TheRuntimeFolderOrTheCheckedFallback) {
  const uid_t me = geteuid();
  const std::string root = MakeTestDir("place");
  const std::string runtime = root + "/runtime";
  const std::string temp = root + "/tmp";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(temp.c_str(), 0755), 0);
  const std::string fallback = temp + "/tabulo-" + std::to_string(me);
  ASSERT_EQ(symlink(runtime.c_str(), (root + "/link").c_str()), 0);
  std::string refused;

  EXPECT_EQ(InstanceFolder(runtime.c_str(), temp, me, refused), runtime);
  struct Case {
    const char* what;
    const char* runtimeDir;
  };
  const std::string link = root + "/link";
  const Case fallbacks[] = {{"unset", nullptr},
                            {"empty", ""},
                            {"relative", "runtime"},
                            {"missing", "/no/such/dir"},
                            {"a link to a folder", link.c_str()}};
  for (const Case& c : fallbacks) {
    EXPECT_EQ(InstanceFolder(c.runtimeDir, temp, me, refused), fallback) << c.what;
    EXPECT_TRUE(refused.empty());
  }
  struct stat st {};
  ASSERT_EQ(stat(fallback.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(chmod(runtime.c_str(), 01777), 0);
  EXPECT_EQ(InstanceFolder(runtime.c_str(), temp + "/", me, refused), fallback);

  // A fallback others may enter, or that cannot be made, is refused too.
  ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
  EXPECT_EQ(InstanceFolder(runtime.c_str(), temp, me, refused), "");
  EXPECT_EQ(refused, fallback);
  EXPECT_EQ(InstanceFolder(nullptr, root + "/no-such-tmp", me, refused), "");
  EXPECT_EQ(refused, root + "/no-such-tmp/tabulo-" + std::to_string(me));
}

TEST(InstancePlace, SocketNamesFitWhateverTheFolder) {
  const std::string longFolder = "/run/" + std::string(4000, 'x');
  const std::string name = InstanceSocketName(longFolder, 1000);
  // An abstract address: a leading zero byte, then the name, well within
  // the 108 bytes of a local socket's path.
  EXPECT_LE(name.size(), 64u);
  EXPECT_EQ(name.find('\0'), std::string::npos);
  EXPECT_EQ(name, InstanceSocketName(longFolder, 1000));
  EXPECT_NE(name, InstanceSocketName(longFolder, 1001));
  EXPECT_NE(name, InstanceSocketName(longFolder + "y", 1000));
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
