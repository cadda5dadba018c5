// The add-in's library and workbook embedded by .incbin at build time, handed out by resource name.
#include <QHash>

#include "setup/AddinResources.h"
#include "setup/SetupTexts.h"

// The add-in's files, put into the program's read-only data by the assembler at
// build time (the paths come from the build).
#define TABULO_EMBED(symbol, file)          \
  __asm__(                                  \
      ".pushsection .rodata\n"              \
      ".balign 16\n"                        \
      ".globl " #symbol                     \
      "_begin\n"                            \
      ".hidden " #symbol "_begin\n" #symbol \
      "_begin:\n"                           \
      ".incbin \"" file                     \
      "\"\n"                                \
      ".globl " #symbol                     \
      "_end\n"                              \
      ".hidden " #symbol "_end\n" #symbol   \
      "_end:\n"                             \
      ".byte 0\n"                           \
      ".popsection\n")

TABULO_EMBED(tabulo_kqdll, TABULO_KQDLL_FILE);
TABULO_EMBED(tabulo_kqxla, TABULO_KQXLA_FILE);

extern "C" const char tabulo_kqdll_begin[], tabulo_kqdll_end[];
extern "C" const char tabulo_kqxla_begin[], tabulo_kqxla_end[];

namespace setup {
namespace {

class TEmbedded : public TAddinResources {
 public:
  bool Read(const QString& name, QByteArray& bytes, QString& error) const override {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (name == QLatin1String(kLibraryResource)) {
      begin = tabulo_kqdll_begin;
      end = tabulo_kqdll_end;
    } else if (name == QLatin1String(kWorkbookResource)) {
      begin = tabulo_kqxla_begin;
      end = tabulo_kqxla_end;
    }
    // A build without the file embeds an empty one.
    if (!begin || begin == end) {
      error = SetupText("リソース %1 が見つかりません。").arg(name);
      return false;
    }
    bytes = QByteArray::fromRawData(begin, end - begin);
    return true;
  }
};

}  // namespace

const TAddinResources& EmbeddedResources() {
  static const TEmbedded resources;
  return resources;
}

}  // namespace setup
