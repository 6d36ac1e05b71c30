#include "system/globals.h"

#include "platform/path_text.h"
#include "system/UtilFuncs.h"

TGlobalVars GlobalVars;

namespace {

bool HasScheme(const std::string& link) {
  const size_t colon = link.find(':');
  return colon != std::string::npos && link.find('/') > colon;
}

}  // namespace

std::string ResolveBrandingLink(const std::string& link, const std::string& brandingFile) {
  if (link.empty() || HasScheme(link)) return link;
  return "file://" + JoinPath(brandingFile.substr(0, brandingFile.rfind(kPathSeparator)), link);
}

TGlobalVars ReadGlobalVars() {
  // A default-constructed struct supplies each key's fallback, so the fallbacks are the values
  // written in the struct.
  const TGlobalVars defaults;
  TGlobalVars vars;
  vars.Version = ReadBranding("Version", defaults.Version);
  vars.Copyright = ReadBranding("Copyright", defaults.Copyright);
  vars.SkinName = ReadBranding("SkinName", defaults.SkinName);
  vars.HelpContectLink = ReadBranding("HelpContectLink", defaults.HelpContectLink);
  vars.HelpHowTosTutorialVideosLink =
      ReadBranding("HelpHowTosTutorialVideosLink", defaults.HelpHowTosTutorialVideosLink);
  vars.HelpHomePageLink = ReadBranding("HelpHomePageLink", defaults.HelpHomePageLink);
  vars.HelpMoreFreeToolsLink =
      ReadBranding("HelpMoreFreeToolsLink", defaults.HelpMoreFreeToolsLink);
  vars.HelpCheckForUpdatesLink =
      ReadBranding("HelpCheckForUpdatesLink", defaults.HelpCheckForUpdatesLink);
  vars.HelpSupportLink = ReadBranding("HelpSupportLink", defaults.HelpSupportLink);
  // Links are resolved only after every read, against the path BrandingFilePath gives; the other
  // fields stay as read.
  const std::string file = BrandingFilePath();
  for (std::string* link : {&vars.HelpContectLink, &vars.HelpHowTosTutorialVideosLink,
                            &vars.HelpHomePageLink, &vars.HelpMoreFreeToolsLink,
                            &vars.HelpCheckForUpdatesLink, &vars.HelpSupportLink})
    *link = ResolveBrandingLink(*link, file);
  return vars;
}
