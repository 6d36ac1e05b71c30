#include "system/globals.h"

#include "system/UtilFuncs.h"

TGlobalVars GlobalVars;

TGlobalVars ReadGlobalVars() {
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
  return vars;
}
