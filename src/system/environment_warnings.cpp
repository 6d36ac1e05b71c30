/*
 * Turns each entry of IgnoredEnvironment into a translated sentence that names the variable and,
 * through ReasonText, the translated reason it is not used.
 */
#include "system/environment_warnings.h"

#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "platform/system_locations.h"

namespace {

std::string ReasonText(IgnoredFolderReason reason) {
  switch (reason) {
    case IgnoredFolderReason::NotAbsolute: return TranslateText("it is not an absolute path");
    case IgnoredFolderReason::DotComponent:
      return TranslateText("its path holds a . or .. component");
    case IgnoredFolderReason::NotAFolder: return TranslateText("it is not an existing folder");
    case IgnoredFolderReason::Link: return TranslateText("it is a link or lies behind one");
    case IgnoredFolderReason::NotOwnedByRoot: return TranslateText("it is not owned by root");
  }
  // Reached only for a value outside the enumeration; the sentence then ends with an empty reason.
  return std::string();
}

}  // namespace

// Asked at each call, so the list follows what IgnoredEnvironment reports at that moment.
std::vector<std::string> EnvironmentWarnings() {
  std::vector<std::string> warnings;
  for (const IgnoredVariable& ignored : IgnoredEnvironment())
    warnings.push_back(FillFormat(TranslateText("As root, %s is not used: %s"),
                                  {ignored.name, ReasonText(ignored.reason)}));
  return warnings;
}
