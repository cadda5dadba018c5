#pragma once
// The add-in's files that travel inside the setup program: KQDLL (the add-in
// library) and KQXLA (the spreadsheet extension).
#include <QByteArray>
#include <QString>

namespace setup {

inline constexpr const char* kLibraryResource = "KQDLL";
inline constexpr const char* kWorkbookResource = "KQXLA";

class TAddinResources {
 public:
  virtual ~TAddinResources() = default;
  // The bytes of the named resource; false, with the reason, when it is missing.
  virtual bool Read(const QString& name, QByteArray& bytes, QString& error) const = 0;
};

// The resources compiled into the program (library tabulo_setup_resources).
const TAddinResources& EmbeddedResources();

}  // namespace setup
