// The branding values of the run.
#pragma once

#include <string>

// The values the branding file gives the windows, each named after its branding key. Fields
// in this order; a missing key gives the default written here.
struct TGlobalVars {
  std::string Version;
  std::string Copyright;
  std::string SkinName = "DuvaviDuz (internal)";
  std::string HelpContectLink;
  std::string HelpHowTosTutorialVideosLink;
  std::string HelpHomePageLink;
  std::string HelpMoreFreeToolsLink;
  std::string HelpCheckForUpdatesLink;
  std::string HelpSupportLink;
};

// The branding values of the process: filled by the main window when it is created
// (ReadGlobalVars), unchanged afterwards. Window thread only.
extern TGlobalVars GlobalVars;

// The branding values read from the branding file (ReadBranding), each key's default where it
// is missing. A link without a scheme ("docs/README.md") is a path relative to the branding
// file's folder and becomes a file:// link there, so an installed copy finds its documents
// whatever prefix it was installed to. Throws EBrandingFileError when the file can't be read.
TGlobalVars ReadGlobalVars();

// `link` as the windows open it: unchanged when it is empty or has a scheme ("https:",
// "file:", "mailto:"), else a file:// link to that path relative to the folder of
// `brandingFile`.
std::string ResolveBrandingLink(const std::string& link, const std::string& brandingFile);
