// The data file's add-in settings applied: display unless refused, answers for all names or matching ones.
#include "addin/AddinPermission.h"

#include "addin/NamePattern.h"

bool DisplayAllowed(int16_t addinDsp) { return addinDsp != AddinRefused; }

bool AnswerAllowed(int16_t addinAns, std::string_view ansHensu, std::string_view varName) {
  if (addinAns == AddinRefused) return false;
  if (addinAns != AddinAnsByPattern) return true;
  for (const std::string& pattern : SplitNamePatterns(ansHensu))
    if (MatchNamePattern(varName, pattern)) return true;
  return false;
}
