// Writing of formula-library files.
#include "documents/LibTabulo.h"
#include "documents/TabuloFileWrite.h"

bool WriteLibraryFile(const std::string& fileName, const std::string& versionText, const std::string& text,
                      std::string& errorText) {
  // The version goes under LibVersion and the formula under LibSansiki, the names ReadLibraryFile
  // reads inside Lib.
  return WriteTabuloFile(
      fileName, "Lib",
      [&](const TPutElement& put) {
        put(versionText, "LibVersion");
        put(text, "LibSansiki");
      },
      errorText);
}
