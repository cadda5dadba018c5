// Writes the data files the Calc extension's tests read, with the documents
// library, and optionally stores the editor's path in the options.
//   WriteCalcNotes <folder> [<editor path>]
// Files: note.kqd (two pages, variables a, b and 率), long.kqd (a reference
// text longer than the extension's first buffer), fail.kqd (a division by
// zero), refuse.kqd (values refused to the add-in).
#include <cstdio>
#include <string>

#include "documents/LibINI.h"
#include "documents/LibTabulo.h"
#include "platform/Cp932.h"
#include "platform/OptionsStore.h"

namespace {

bool Write(const std::string& file, const std::string& utf8Text, int16_t addinAns = 1) {
  TINIRec rec;
  TINIDoc doc;
  INIRecToINIDoc(rec, doc);
  doc.AddinAns = addinAns;
  std::string text, error;
  if (!plat::Utf8ToCp932(utf8Text, text)) {
    std::fprintf(stderr, "not code page 932: %s\n", file.c_str());
    return false;
  }
  if (!WriteDataFile(file, doc, text, error)) {
    std::fprintf(stderr, "%s: cannot write\n", file.c_str());
    return false;
  }
  return true;
}

bool StoreEditorPath(const std::string& path) {
  plat::OptionsStore store;
  std::string error;
  if (!store.Open("Software\\Tabulo\\Options", true, error)) return false;
  store.SetText("INIT_ExePath", path);
  return store.Save(error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: WriteCalcNotes <folder> [<editor path>]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string longText;
  for (int i = 1; i <= 400; ++i) longText += std::to_string(i) + " * 1.5 = x" + std::to_string(i) + "\r\n";
  bool ok = Write(dir + "/note.kqd", "1 + 2 = a\r\n<P>\r\na * 2 = b\r\n10 / 4 = 率\r\n") &&
            Write(dir + "/long.kqd", longText) && Write(dir + "/fail.kqd", "1 + 2 = a\r\na / 0 = z\r\n") &&
            Write(dir + "/refuse.kqd", "1 + 2 = a\r\n", 9);
  if (ok && argc == 3) ok = StoreEditorPath(argv[2]);
  return ok ? 0 : 1;
}
