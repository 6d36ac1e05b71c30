// Settings records and documents for the configuration file tests.
#pragma once

#include <dirent.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/qk_config.h"
#include "config/qk_config_file.h"
#include "support/sandbox.h"

namespace sweepline::test {

// The names in `folder`, without "." and "..", in the order the folder gives them.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
        names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

// The factory settings that do not depend on the machine.
inline const TQKRecordConfig& FactorySettings() {
  static const TQKConfig config("");
  return config.Defaults;
}

// The factory settings of a machine with Internet Explorer and Chrome, the interface in
// English and the drives "/" (ticked) and "/home".
inline TQKRecordConfig ExampleSettings() {
  TQKRecordConfig settings = FactorySettings();
  settings.Language = "en";
  settings.Browsers = TQKBrowserFlags{1, 0, 0, 0, 1, TQKBrowserOptions{1, 1, 1}};
  settings.Drives.Entries = {TQKDriveEntry{1, "/"}, TQKDriveEntry{0, "/home"}};
  return settings;
}

// The document of the factory settings with the given machine-dependent lines.
inline std::string FactoryDocument(const std::string& language, const std::string& browsers,
                                   const TStringList& tickedRoots) {
  std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<ORX Version=\"1.0.0\" Language=\"" + language + "\">",
                                    "  <FileSearchMasks>"};
  for (const std::string& mask : FactorySettings().FileSearchMasks)
    lines.push_back("    <FileMask>" + mask + "</FileMask>");
  lines.push_back("  </FileSearchMasks>");
  lines.push_back("  <Exceptions>");
  for (const std::string& mask : FactorySettings().Exceptions.FileMasks)
    lines.push_back("    <FileMask>" + mask + "</FileMask>");
  for (const char* line :
       {"    <DirectoryMask>$hf_mig$</DirectoryMask>", "    <DirectoryMask>winsxs</DirectoryMask>",
        "  </Exceptions>", "  <DeleteFiles ConformationDialog=\"1\"/>"})
    lines.push_back(line);
  lines.push_back("  <Browsers " + browsers + ">");
  for (const char* line :
       {"    <Options Cookies=\"1\" Cache=\"1\" History=\"1\"/>", "  </Browsers>",
        "  <AdditionalOptions FileSearchMasks=\"1\" TemporaryDirectory=\"1\" "
        "RecentDocuments=\"1\" RecycleBin=\"1\" OldUpdateFiles=\"1\" SystemLog=\"1\" "
        "JournalArchives=\"1\" Thumbnails=\"1\" CrashReports=\"1\" ApplicationCaches=\"0\" "
        "TemporaryMinimumAge=\"24\"/>"})
    lines.push_back(line);
  if (tickedRoots.empty()) {
    lines.push_back("  <Drives/>");
  } else {
    lines.push_back("  <Drives>");
    for (const std::string& root : tickedRoots) lines.push_back("    <Drive>" + root + "</Drive>");
    lines.push_back("  </Drives>");
  }
  lines.push_back("  <KeptApplicationCaches>");
  for (const std::string& mask : FactorySettings().AdditionalOptions.ApplicationCacheKeepList)
    lines.push_back("    <CacheMask>" + mask + "</CacheMask>");
  lines.push_back("  </KeptApplicationCaches>");
  lines.push_back("</ORX>");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The document that ExampleSettings gives.
inline std::string ExampleDocument() {
  return FactoryDocument(
      "en", "InternetExplorer=\"1\" Firefox=\"0\" Opera=\"0\" Safari=\"0\" Chrome=\"1\"", {"/"});
}

// Every field of `settings`, one per line, for comparing whole records with readable
// failure messages.
inline std::string Describe(const TQKRecordConfig& settings) {
  std::string out = "Language=" + settings.Language + "\n";
  auto list = [&out](const char* name, const TStringList& entries) {
    for (const std::string& entry : entries) out += std::string(name) + "=[" + entry + "]\n";
  };
  list("FileSearchMasks", settings.FileSearchMasks);
  list("Exceptions.FileMasks", settings.Exceptions.FileMasks);
  list("Exceptions.DirectoryMasks", settings.Exceptions.DirectoryMasks);
  list("ApplicationCacheKeepList", settings.AdditionalOptions.ApplicationCacheKeepList);
  const auto& b = settings.Browsers;
  const auto& a = settings.AdditionalOptions;
  const std::pair<const char*, int> flags[] = {
      {"Mode", settings.DeleteFiles.Mode}, {"ConformationDialog", settings.DeleteFiles.ConformationDialog},
      {"InternetExplorer", b.InternetExplorer}, {"Firefox", b.Firefox}, {"Opera", b.Opera},
      {"Safari", b.Safari}, {"Chrome", b.Chrome}, {"Cookies", b.Options.Cookies},
      {"Cache", b.Options.Cache}, {"History", b.Options.History},
      {"FileSearchMasks", a.FileSearchMasks}, {"TemporaryDirectory", a.TemporaryDirectory},
      {"RecentDocuments", a.RecentDocuments}, {"RecycleBin", a.RecycleBin},
      {"OldUpdateFiles", a.OldUpdateFiles}, {"SystemLog", a.SystemLog},
      {"TemporaryMinimumAge", static_cast<int>(a.TemporaryMinimumAge)},
      {"JournalArchives", a.JournalArchives}, {"Thumbnails", a.Thumbnails},
      {"CrashReports", a.CrashReports}, {"ApplicationCaches", a.ApplicationCaches}};
  for (const auto& [name, value] : flags) out += std::string(name) + "=" + std::to_string(value) + "\n";
  for (const auto& drive : settings.Drives.Entries)
    out += "Drive " + drive.Letter + "=" + std::to_string(drive.Ticked) + "\n";
  return out;
}

}  // namespace sweepline::test

namespace sweepline::test {

// A fixture folder in memory (a tmpfs inside the test's private mount namespace), for tests
// that write many or large documents.
inline std::string MemoryFixtureDir(const std::string& hint) {
  const std::string folder = MakeFixtureDir(hint);
  EXPECT_EQ(0, mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1g")) << folder;
  return folder;
}

// `document` written to a file in memory and loaded over ExampleSettings.
inline TQKRecordConfig LoadOverExample(const std::string& document) {
  static const std::string path = MemoryFixtureDir("load") + "/system.dat";
  WriteFile(path, document);
  TQKRecordConfig settings = ExampleSettings();
  LoadConfigFile(path, settings);
  return settings;
}

}  // namespace sweepline::test
