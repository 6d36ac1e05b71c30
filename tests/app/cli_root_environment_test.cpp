// The cleaner started with another user's environment (`sudo -E`, a desktop that keeps HOME):
// each trick the owner of that environment can plant in it leads nowhere. As root the
// environment's folders are not taken at all unless root owns them; as an ordinary user the
// locations derived from them never leave them. A victim folder lies beside the attacker's
// home on the ticked fixture drive; no run lists or deletes anything in it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "config/qk_config.h"
#include "support/config_cli_run.h"
#include "support/sandbox.h"
#include "support/search_fixtures.h"

namespace {

using namespace sweepline::test;

constexpr uid_t kOtherUid = 1001;  // owns the victim's folders in the ordinary user's case
const char* const kBaseVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                      "XDG_DATA_HOME", "TMPDIR"};
const char* const kVictimFiles[] = {"shadow", "info/pkg.list", "files/pkg.md5sums",
                                    "recently-used.xbel", "cookies.sqlite", "cache2/entry"};

// The attacker's home and the victim folder beside it on one fixture drive.
struct Scene {
  std::string drive = MakeFixtureDrive("attack");
  std::string home = drive + "/home/attacker";
  std::string victim = drive + "/victim";
  // The environment the run gets: the attacker's base folders, a trick may change one.
  std::string values[5] = {home, home + "/.config", home + "/.cache", home + "/.local/share",
                           home + "/tmp"};
};

struct Trick {
  const char* name;
  std::function<void(Scene&)> plant;
};

void FirefoxProfiles(const Scene& scene, const std::string& profile) {
  WriteFile(scene.home + "/.mozilla/firefox/profiles.ini", "[Profile0]\nName=p\n" + profile);
}

const Trick kTricks[] = {
    {"profiles.ini leads out with ..",
     [](Scene& s) {
       FirefoxProfiles(s, "IsRelative=1\nPath=../../../../../../../../.." + s.victim + "\n");
     }},
    {"a link in place of Firefox's profile cache",
     [](Scene& s) {
       FirefoxProfiles(s, "IsRelative=1\nPath=p\n");
       MakeDirs(s.home + "/.mozilla/firefox/p");
       MakeDirs(s.home + "/.cache/mozilla/firefox");
       MakeSymlink(s.victim, s.home + "/.cache/mozilla/firefox/p");
     }},
    {"a link in place of Chromium's profile cache",
     [](Scene& s) {
       MakeDirs(s.home + "/.config/chromium/Default");
       MakeDirs(s.home + "/.cache/chromium");
       MakeSymlink(s.victim, s.home + "/.cache/chromium/Default");
     }},
    {"the home trash as a link",
     [](Scene& s) { MakeSymlink(s.victim, s.home + "/.local/share/Trash"); }},
    {"TMPDIR as a link",
     [](Scene& s) {
       MakeSymlink(s.victim, s.home + "/tmp-link");
       s.values[4] = s.home + "/tmp-link";
     }},
    {"XDG_DATA_HOME as a link",
     [](Scene& s) {
       MakeSymlink(s.victim, s.home + "/data-link");
       s.values[3] = s.home + "/data-link";
     }},
    {"an absolute Firefox profile in another's folder",
     [](Scene& s) { FirefoxProfiles(s, "IsRelative=0\nPath=" + s.victim + "\n"); }},
};

// Sets the five variables to `values` for the life of the object.
class BaseVariables {
 public:
  explicit BaseVariables(const std::string (&values)[5]) {
    for (int i = 0; i < 5; ++i) {
      saved_[i] = std::getenv(kBaseVariables[i]);
      setenv(kBaseVariables[i], values[i].c_str(), 1);
    }
  }
  ~BaseVariables() {
    for (int i = 0; i < 5; ++i) setenv(kBaseVariables[i], saved_[i].c_str(), 1);
  }

 private:
  std::string saved_[5];
};

// A configuration that sweeps the browsers, the temporary folder, the recent list and the
// trash, whatever their age, removing what it finds; Firefox and Chromium are registered.
std::string SweepEverythingConfig() {
  const std::string entries = std::string(std::getenv("XDG_DATA_DIRS")) + "/applications";
  WriteFile(entries + "/firefox.desktop", "[Desktop Entry]\nType=Application\nExec=ff\n");
  WriteFile(entries + "/chromium.desktop", "[Desktop Entry]\nType=Application\nExec=cr\n");
  const std::string dir = MakeFixtureDir("config");
  TQKConfig config(dir + "/system.dat");
  config.Settings.AdditionalOptions = TQKAdditionalOptions{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, {}};
  config.Settings.DeleteFiles.Mode = dmRemove;
  config.Save();
  SetOwnerOfTree(dir, kOrdinaryUid);  // readable by the ordinary user's runs too
  return config.FileName;
}

// Plants `trick` with the victim's folders owned by `victimFolders` (open to everyone when
// that is not root) and its files by `victimFiles`.
Scene Plant(const Trick& trick, uid_t victimFolders, uid_t victimFiles) {
  Scene scene;
  for (const std::string& base : scene.values) MakeDirs(base);
  trick.plant(scene);
  SetOwnerOfTree(scene.drive + "/home", kOrdinaryUid);
  for (const char* file : kVictimFiles) WriteFile(scene.victim + "/" + file, "victim");
  SetOwnerOfTree(scene.victim, victimFolders);
  for (const char* folder : {"", "/info", "/files", "/cache2"})
    if (victimFolders != 0) chmod((scene.victim + folder).c_str(), 0777);
  for (const char* file : kVictimFiles) SetOwner(scene.victim + "/" + file, victimFiles);
  return scene;
}

// The victim's files that are gone, and the lines of `output` that name the victim.
std::string Harm(const Scene& scene, const std::string& output) {
  std::string harm;
  for (const char* file : kVictimFiles)
    if (!Exists(scene.victim + "/" + file)) harm += std::string("deleted ") + file + "\n";
  for (const std::string& line : LinesOf(output))
    if (line.find(scene.victim) != std::string::npos) harm += "listed: " + line + "\n";
  return harm;
}

// preview (JSON), then clean (text), with the scene's environment and its drive ticked.
std::string PreviewAndClean(const Scene& scene, const std::string& config) {
  const std::vector<std::string> args = {"--config", config, "--drive", scene.drive};
  std::vector<std::string> preview = args, clean = args;
  preview.insert(preview.end(), {"--json", "preview"});
  clean.push_back("clean");
  const CliResult found = RunSweeplineCli(preview);
  const CliResult cleaned = RunSweeplineCli(clean);
  return found.out + found.err + cleaned.out + cleaned.err;
}

TEST(RootEnvironment, NoTrickOfAnotherUsersEnvironmentReachesRootsFolders) {
  const std::string config = SweepEverythingConfig();
  for (const Trick& trick : kTricks) {
    SCOPED_TRACE(trick.name);
    const Scene scene = Plant(trick, 0, 0);
    std::string output;
    {
      BaseVariables environment(scene.values);
      output = PreviewAndClean(scene, config);
    }
    EXPECT_EQ("", Harm(scene, output)) << output;
    EXPECT_NE(std::string::npos, output.find("\"warnings\": [\"As root, HOME is not used: "
                                             "it is not owned by root\""))
        << output;
    EXPECT_NE(std::string::npos,
              output.find("Warning: As root, HOME is not used: it is not owned by root\n"))
        << output;
  }
}

// Each variable is named once, with the first fault on its way down; root's own is taken.
TEST(RootEnvironment, SaysWhichVariableItIgnoredAndWhy) {
  const std::string drive = MakeFixtureDrive("variables");
  MakeDirs(drive + "/root/inside");
  MakeSymlink(drive + "/root", drive + "/link");
  const std::string values[5] = {drive + "/root/../root", "relative/config", drive + "/missing",
                                 drive + "/root", drive + "/link/inside"};
  std::string json, text, locations;
  {
    BaseVariables environment(values);
    const std::vector<std::string> args = {"--config", SweepEverythingConfig(), "--drive", drive};
    std::vector<std::string> preview = args;
    preview.push_back("preview");
    text = RunSweeplineCli(preview).out;
    preview.insert(preview.end() - 1, "--json");
    json = RunSweeplineCli(preview).out;
    locations = RunSweeplineCli({"--config", args[1], "locations"}).err;
  }
  const char* const sentences[] = {
      "As root, HOME is not used: its path holds a . or .. component",
      "As root, XDG_CONFIG_HOME is not used: it is not an absolute path",
      "As root, XDG_CACHE_HOME is not used: it is not an existing folder",
      "As root, TMPDIR is not used: it is a link or lies behind one"};
  std::string lines, array;
  for (const char* sentence : sentences) {
    lines += std::string("Warning: ") + sentence + "\n";
    array += (array.empty() ? "[\"" : ", \"") + std::string(sentence) + "\"";
  }
  EXPECT_NE(std::string::npos, text.find(lines)) << text;
  EXPECT_EQ(lines, locations);
  EXPECT_NE(std::string::npos, json.find("\"warnings\": " + array + "]")) << json;
}

// As an ordinary user the environment is the user's own, but what the sweeps derive from it
// stays below it, and a folder of another user is never taken.
TEST(RootEnvironment, AnOrdinaryUsersLocationsNeverLeaveTheirRoots) {
  const std::string config = SweepEverythingConfig();
  for (const Trick& trick : kTricks) {
    SCOPED_TRACE(trick.name);
    const Scene scene = Plant(trick, kOtherUid, kOrdinaryUid);
    std::string output;
    {
      BaseVariables environment(scene.values);
      output = RunAsUser(kOrdinaryUid, [&] {
        // Each run keeps its output in a folder of its own in the sandbox.
        if (seteuid(0) != 0 || chmod(SandboxRoot().c_str(), 01777) != 0 ||
            seteuid(kOrdinaryUid) != 0)
          return std::string("cannot open the sandbox");
        return PreviewAndClean(scene, config);
      });
    }
    EXPECT_EQ("", Harm(scene, output)) << output;
    EXPECT_EQ(std::string::npos, output.find("warnings")) << output;
  }
}

}  // namespace
