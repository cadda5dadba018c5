#include "AddinOptions.h"

#include "LibRegistry.h"

std::string EditorExePath() {
  TRegistryEx reg;
  // Opened with create, as the options loader does: a first start finds an
  // empty key rather than none.
  if (!reg.OpenKey("Software\\Tabulo\\Options", true)) return std::string();
  return reg.ReadStringDef("INIT_ExePath", "");
}
