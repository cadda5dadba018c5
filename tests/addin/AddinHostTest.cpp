// The add-in as a guest in another program's process: the host's own use of
// libxml2 is the same before and after a call, and unloading the library
// leaves nothing behind that the host could run into.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "tests/support/TestSupport.h"

namespace {

using GetDspFn = int32_t (*)(const char*, char*, int32_t*, int32_t);

// How the host's libxml2 reads a Shift_JIS document: the UTF-8 text of its
// root, or "(failed)". 表 has the trail byte 0x5C; 0x8160 is a wave dash
// that differs between Shift_JIS proper and code page 932.
std::string HostReadsShiftJis() {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x95\x5C\x81\x60</r>";
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "host.xml", nullptr, XML_PARSE_NONET);
  if (doc == nullptr) return "(failed)";
  xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(doc));
  std::string result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  xmlFreeDoc(doc);
  return result;
}

std::string WriteNote() {
  TINIRec rec;
  TINIDoc doc;
  INIRecToINIDoc(rec, doc);
  const std::string file = MakeTestDir("host") + "/note.kqd";
  std::string error;
  EXPECT_TRUE(WriteDataFile(file, doc, SJ("# 表\r\n6 * 7 = x\r\n"), error)) << U8(error);
  return file;
}

// The host's steps, in a child process so that a crash shows as a failed exit:
// 0 all well; 2 to 6 name the step that went wrong.
int RunHost(const std::string& note) {
  xmlInitParser();
  const std::string before = HostReadsShiftJis();
  void* handle = dlopen(TABULO_ADDIN_PATH, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return 2;
  auto getDsp = reinterpret_cast<GetDspFn>(dlsym(handle, "TabuloGetDsp"));
  if (getDsp == nullptr) return 2;
  int32_t rc = -2;
  // The call runs on a thread that ends before the library is unloaded.
  std::thread worker([&] {
    char buf[256];
    int32_t len = sizeof buf;
    rc = getDsp(note.c_str(), buf, &len, 0);
  });
  worker.join();
  if (rc != 0) return 3;
  if (HostReadsShiftJis() != before) return 4;
  dlclose(handle);
  // Still mapped: nothing of it can be called after it is gone.
  void* again = dlopen(TABULO_ADDIN_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (again == nullptr) return 5;
  dlclose(again);
  if (HostReadsShiftJis() != before) return 6;
  return 0;
}

TEST(AddinHost, HostParsesItsOwnShiftJisAsBeforeAfterACallAndAnUnload) {
  const std::string note = WriteNote();
  // The host's reading is its own: glibc's Shift_JIS, not code page 932.
  const std::string own = HostReadsShiftJis();
  ASSERT_NE(own, "(failed)");
  EXPECT_EQ(own.find("\xEF\xBD\x9E"), std::string::npos) << "a full-width tilde is code page 932's reading";

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(RunHost(note));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the host died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed at host step " << WEXITSTATUS(status);
}

// A module with thread-local storage gets per-thread blocks in every thread
// of the host that calls it; the library keeps none.
TEST(AddinHost, TheLibraryHasNoThreadLocalStorage) {
  void* handle = dlopen(TABULO_ADDIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  struct Search {
    bool found = false;
    bool tls = false;
  } search;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libTabuloAddin") == nullptr) return 0;
        s->found = true;
        for (int i = 0; i < info->dlpi_phnum; ++i)
          if (info->dlpi_phdr[i].p_type == PT_TLS) s->tls = true;
        return 1;
      },
      &search);
  dlclose(handle);
  ASSERT_TRUE(search.found);
  EXPECT_FALSE(search.tls);
}

}  // namespace
