// `cmake --install` of the build into a fresh prefix: what it lays out (the programs, their
// files, the desktop files, manual pages and completion), the desktop entry and metainfo where
// they land, and the installed window program finding its branding file, icon and catalogs in
// share/sweepline.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "front/qk_helper.h"
#include "support/config_cli_run.h"
#include "i18n/gnugettext.h"
#include "support/i18n_catalogs.h"
#include "support/sandbox.h"
#include "system/UtilFuncs.h"
#include "system/globals.h"

extern char** environ;

namespace {

using sweepline::test::Exists;
using sweepline::test::MakeFixtureDir;
using sweepline::test::ReadWholeText;
using sweepline::test::RunProgram;

const char kAppId[] = "org.sweepline.Sweepline";
const char* const kLanguages[] = {"nl", "fr", "de", "ja", "tr", "en"};
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

std::string BuildDir() {
  const char* binDir = std::getenv("SWEEPLINE_BIN_DIR");
  return std::string(binDir != nullptr ? binDir : "bin") + "/..";
}

// The build installed into a fresh prefix in the sandbox.
std::string InstallBuild() {
  const std::string prefix = MakeFixtureDir("prefix");
  EXPECT_EQ(0, RunProgram({"cmake", "--install", BuildDir(), "--prefix", prefix}));
  return prefix;
}

// Width and height of the PNG file at `path`, from its header; 0 × 0 when it is not one.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  const auto word = [&header](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

// Starts `program` with `argument` and the environment plus `extra`, and returns the first
// line it writes to standard error; the program is then stopped.
std::string FirstErrorLine(const std::string& program, const std::string& argument,
                           const std::vector<std::string>& extra) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "(no pipe)";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> environment(extra);
  for (char** variable = environ; *variable != nullptr; ++variable)
    environment.push_back(*variable);
  std::vector<char*> env;
  for (std::string& variable : environment) env.push_back(variable.data());
  env.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string line;
  char c = 0;
  while (spawned == 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') line += c;
  close(pipeEnds[0]);
  if (spawned == 0) {
    kill(pid, SIGKILL);  // it waits in its error box
    waitpid(pid, nullptr, 0);
  }
  return line;
}

class Installation : public testing::Test {
 protected:
  static void SetUpTestSuite() { prefix_ = new std::string(InstallBuild()); }
  static void TearDownTestSuite() { delete prefix_; }
  static std::string Path(const std::string& relative) { return *prefix_ + "/" + relative; }
  static std::string* prefix_;
};

std::string* Installation::prefix_ = nullptr;

// The polkit action names the helper by the path the build installs it at (pkexec compares
// the path exactly), with the defaults: administrators of the active session only.
TEST_F(Installation, PolkitPolicyNamesTheInstalledHelper) {
  const std::string policy =
      ReadWholeText(Path("share/polkit-1/actions/org.sweepline.clean-system.policy"));
  EXPECT_NE(std::string::npos, policy.find("<action id=\"org.sweepline.clean-system\">"));
  EXPECT_NE(std::string::npos,
            policy.find("<annotate key=\"org.freedesktop.policykit.exec.path\">" +
                        Path("libexec/sweepline/sweepline-helper") + "</annotate>"));
  EXPECT_NE(std::string::npos, policy.find("<allow_any>no</allow_any>"));
  EXPECT_NE(std::string::npos, policy.find("<allow_inactive>no</allow_inactive>"));
  EXPECT_NE(std::string::npos, policy.find("<allow_active>auth_admin_keep</allow_active>"));
}

TEST_F(Installation, LaysOutTheProgramsTheirResourcesAndTheDesktopFiles) {
  std::vector<std::string> files = {
      "bin/sweepline",
      "bin/sweepline-cli",
      "libexec/sweepline/sweepline-helper",
      "share/polkit-1/actions/org.sweepline.clean-system.policy",
      "share/sweepline/vovorovo.dll",
      "share/sweepline/icon.ico",
      "share/sweepline/logo.png",
      "share/sweepline/logo@2x.png",
      "share/sweepline/logo-dark.png",
      "share/sweepline/logo-dark@2x.png",
      std::string("share/applications/") + kAppId + ".desktop",
      std::string("share/metainfo/") + kAppId + ".metainfo.xml",
      std::string("share/icons/hicolor/scalable/apps/") + kAppId + ".svg",
      "share/man/man1/sweepline.1.gz",
      "share/man/man1/sweepline-cli.1.gz",
      "share/bash-completion/completions/sweepline-cli",
      "share/zsh/vendor-completions/_sweepline-cli",
      "share/doc/sweepline/copyright",
      "share/doc/sweepline/changelog.gz",
  };
  for (const char* language : kLanguages)
    files.push_back(std::string("share/sweepline/locale/") + language + "/LC_MESSAGES/default.mo");
  for (const std::string& file : files) EXPECT_TRUE(Exists(Path(file))) << file;
  EXPECT_EQ(0, access(Path("bin/sweepline").c_str(), X_OK));
  EXPECT_EQ(0, access(Path("libexec/sweepline/sweepline-helper").c_str(), X_OK));
  EXPECT_FALSE(Exists(Path("bin/locale"))) << "resources lie in share/sweepline only";
}

TEST_F(Installation, HicolorIconsHaveTheSizesOfTheirFolders) {
  for (const int size : kIconSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    SCOPED_TRACE(folder);
    EXPECT_EQ(std::make_pair(size, size),
              PngSize(Path("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png")));
  }
  EXPECT_EQ(std::make_pair(256, 256), PngSize(Path("share/sweepline/logo.png")));
  EXPECT_EQ(std::make_pair(512, 512), PngSize(Path("share/sweepline/logo@2x.png")));
}

// The help links of the installed branding file lead to the installed README wherever the
// build was installed (the prefix here is not the configured one).
TEST_F(Installation, HelpLinksLeadToTheInstalledDocuments) {
  const std::string branding = Path("share/sweepline/vovorovo.dll");
  for (const char* key : {"HelpContectLink", "HelpHomePageLink", "HelpSupportLink"}) {
    SCOPED_TRACE(key);
    const std::string link = ResolveBrandingLink(ReadBrandingFile(branding, key, ""), branding);
    ASSERT_EQ(0u, link.rfind("file://", 0)) << link;
    char* real = realpath(link.substr(7).c_str(), nullptr);
    ASSERT_NE(nullptr, real) << link;
    EXPECT_EQ(Path("share/doc/sweepline/README.md"), real);
    free(real);
  }
}

TEST_F(Installation, DesktopEntryAndMetainfoValidateWhereInstalled) {
  EXPECT_EQ(0, RunProgram({"desktop-file-validate",
                           Path(std::string("share/applications/") + kAppId + ".desktop")}));
  EXPECT_EQ(0, RunProgram({"appstreamcli", "validate", "--no-net",
                           Path(std::string("share/metainfo/") + kAppId + ".metainfo.xml")}));
}

// The program reads its branding file and icon before it looks at its arguments, and says
// what is wrong with an argument in the environment's language: the message in German
// shows that it found all three in the installed tree.
TEST_F(Installation, InstalledWindowProgramFindsItsResources) {
  TQKHelper helper;  // the message as this build's own German catalog words it
  std::string english, german;
  for (std::string* message : {&english, &german}) {
    DefaultInstance().SetLanguage(message == &german ? "de" : "C");
    try {
      helper.ParseCommandLine({"/bogus"});
    } catch (const ECommandLineError& error) {
      *message = error.what();
    }
  }
  DefaultInstance().SetLanguage("C");
  ASSERT_NE(english, german) << "the build's catalog translates the message";
  EXPECT_EQ("sweepline: " + german, FirstErrorLine(Path("bin/sweepline"), "/bogus",
                                                   {"LANG=de_DE.UTF-8", "LANGUAGE=", "LC_ALL=",
                                                    "LC_MESSAGES=", "QT_QPA_PLATFORM=offscreen"}));
}

}  // namespace
