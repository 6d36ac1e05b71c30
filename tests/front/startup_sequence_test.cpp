// The start-up both window programs run, with a host that notes each step: where it ends
// (the usage, a second instance, a missing branding file or icon, a bad argument) and with
// what exit code, what it reads and writes until then, and the order of the steps of a start
// that goes on to the windows.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include "front/language_switch.h"
#include "front/qk_helper.h"
#include "front/startup_sequence.h"
#include "i18n/gnugettext.h"
#include "platform/resources.h"
#include "support/sandbox.h"
#include "system/UtilFuncs.h"

namespace {

using namespace sweepline::test;

class NotingHost : public TQKStartupHost {
 public:
  void ShowUsage(const std::string& text) override {
    steps.push_back("usage " + text.substr(0, 16));  // "Usage: sweepline"
  }
  bool BecomeFirstInstance() override {
    steps.push_back("first instance");
    return first;
  }
  void Prepare() override { steps.push_back("prepare"); }
  void UseTitle(const std::string& title) override { steps.push_back("title " + title); }
  bool UseIcon(const std::string& path) override {
    steps.push_back("icon " + path);
    return iconReadable;
  }
  void UseLanguage(const std::string& code) override {
    OpenLanguage(code);
    steps.push_back("language " + code);
  }
  void ReportStartupError(const std::string& text) override { steps.push_back("error " + text); }

  bool first = true;
  bool iconReadable = true;
  std::vector<std::string> steps;
};

class StartupSequence : public testing::Test {
 protected:
  ~StartupSequence() override { DefaultInstance().SetLanguage("en"); }

  const std::string config_ = MakeFixtureDir("config") + "/system.dat";
  const std::string title_ = "title " + ReadBranding("Name", "");
  const std::string icon_ = "icon " + ResourcePath("icon.ico");
};

// Each way start-up ends before the windows: nothing after the step that ends it runs, and the
// configuration file is neither read into a configuration nor written.
TEST_F(StartupSequence, EndsBeforeTheWindows) {
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    bool first;
    bool iconReadable;
    int exitCode;
    std::vector<std::string> steps;
  } cases[] = {
      {"usage, also while another instance runs", {"/f", config_, "--help"}, false, true, 0,
       {"usage Usage: sweepline"}},
      {"second instance", {"/f", config_}, false, true, 0, {"first instance"}},
      {"icon that can't be read",
       {"/f", config_},
       true,
       false,
       1,
       {"first instance", "prepare", title_, icon_,
        "error Cannot read the program's icon \"" + ResourcePath("icon.ico") + "\"."}},
      {"argument the program does not accept",
       {"/x"},
       true,
       true,
       2,
       {"first instance", "prepare", title_, icon_,
        "error Unknown command-line argument \"/x\". The program accepts only \"/f\" "
        "followed by the path of a configuration file, and \"/autorun\"."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NotingHost host;
    host.first = c.first;
    host.iconReadable = c.iconReadable;
    {
      TQKStartedProgram started;
      EXPECT_EQ(std::optional<int>(c.exitCode), StartProgram(c.arguments, host, started));
      EXPECT_EQ(c.steps, host.steps);
      EXPECT_EQ(nullptr, started.Config);
    }
    EXPECT_EQ(nullptr, Helper);  // freed with what start-up made
    EXPECT_FALSE(Exists(config_));
  }
}

// Without the branding file start-up ends with an error that names it, before the icon.
TEST_F(StartupSequence, MissingBrandingFileIsReportedByName) {
  const std::string folder = ExecutableDir();
  ASSERT_EQ(0, mount("tmpfs", folder.c_str(), "tmpfs", 0, nullptr));  // hides the build's files
  NotingHost host;
  TQKStartedProgram started;
  const std::optional<int> ended = StartProgram({"/f", config_}, host, started);
  const std::string branding = BrandingFilePath();
  umount2(folder.c_str(), MNT_DETACH);
  EXPECT_EQ(std::optional<int>(1), ended);
  ASSERT_EQ(3u, host.steps.size());
  EXPECT_EQ("error ", host.steps[2].substr(0, 6));
  EXPECT_NE(std::string::npos, host.steps[2].find(branding)) << host.steps[2];
}

// A start that goes on to the windows: the configuration named by "/f" is loaded, its language
// is set before the helper's texts are built, and "/autorun" is kept for the windows.
TEST_F(StartupSequence, LoadsTheConfigurationAndItsLanguage) {
  {
    TQKConfig saved(config_);
    saved.Settings.Language = "de";
    saved.Save();
  }
  NotingHost host;
  TQKStartedProgram started;
  EXPECT_EQ(std::nullopt, StartProgram({"/f", config_, "/autorun"}, host, started));
  EXPECT_EQ((std::vector<std::string>{"first instance", "prepare", title_, icon_, "language de"}),
            host.steps);
  ASSERT_NE(nullptr, started.Config);
  EXPECT_EQ(config_, started.Config->FileName);
  EXPECT_EQ("de", started.Config->Settings.Language);
  EXPECT_TRUE(started.Autorun);
  ASSERT_NE(nullptr, Helper);
  EXPECT_EQ("Systemprotokolle", Helper->GroupText(grSystemLog));
}

}  // namespace
