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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

// A module with thread-local storage gets a block of it in every thread of
// the host that reaches it. The library's own code keeps none. Of the
// libraries it needs, MPFR has a small block (its size is MPFR's own): loaded
// with the library, it is given to a host thread at its first call of an
// export and kept until the thread ends, when the C library frees it. The C
// and C++ runtimes have theirs (the C++ runtime's 32 bytes reached when
// something is thrown); a C++ host has them already. MPFR's caches in the
// block are freed before each call returns. A library with such storage
// newly needed fails here, so that what the host carries is said again.
TEST(AddinHost, ThreadLocalStorageComesOnlyFromMpfrAndTheRuntimes) {
  void* handle = dlopen(TABULO_ADDIN_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  struct Module {
    std::string name;  // the file name, without the folder
    bool tls = false;
    std::vector<std::string> needed;
  };
  std::vector<Module> modules;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        Module m;
        const char* path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        m.name = std::strrchr(path, '/') != nullptr ? std::strrchr(path, '/') + 1 : path;
        const ElfW(Dyn)* dynamic = nullptr;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          if (info->dlpi_phdr[i].p_type == PT_TLS) m.tls = true;
          if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        }
        if (m.name.find("libTabuloAddin") != std::string::npos && dynamic != nullptr) {
          // The loader has made the string table's address absolute.
          const char* strings = nullptr;
          for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
          for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL && strings != nullptr; ++d)
            if (d->d_tag == DT_NEEDED) m.needed.push_back(strings + d->d_un.d_val);
        }
        static_cast<std::vector<Module>*>(data)->push_back(m);
        return 0;
      },
      &modules);
  dlclose(handle);
  auto find = [&](const std::string& name) -> const Module* {
    for (const Module& m : modules)
      if (m.name == name) return &m;
    return nullptr;
  };
  const Module* addin = find("libTabuloAddin.so");
  ASSERT_NE(addin, nullptr);
  EXPECT_FALSE(addin->tls) << "the library's own code keeps thread-local storage";
  ASSERT_FALSE(addin->needed.empty());
  std::vector<std::string> withTls;
  for (const std::string& name : addin->needed) {
    // The sanitizer build's runtimes are not shipped.
    if (name.rfind("libasan.", 0) == 0 || name.rfind("libubsan.", 0) == 0) continue;
    const Module* m = find(name);
    ASSERT_NE(m, nullptr) << name;
    if (m->tls) withTls.push_back(name);
  }
  std::sort(withTls.begin(), withTls.end());
  EXPECT_EQ(withTls, (std::vector<std::string>{"libc.so.6", "libmpfr.so.6", "libstdc++.so.6"}));
}

}  // namespace
