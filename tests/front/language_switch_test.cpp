// Switching the program's language with a view that notes what it sees at each step: the
// settings hold the new code before the main window is translated again, and the rest (the
// drive list, the dialogs) comes after the helper's texts and the run's status label speak
// the new language. Opening a language's catalog tells why one is not valid.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include "front/language_switch.h"
#include "front/qk_helper.h"
#include "front/run_controller.h"
#include "i18n/gnugettext.h"
#include "platform/resources.h"
#include "support/pumping_owner.h"
#include "support/sandbox.h"

namespace {

using namespace sweepline::test;

// A run view that keeps the status label.
class LabelView : public TQKRunView {
 public:
  void SetIdleControls(bool) override {}
  void SetStatusLabel(const std::string& text) override { label = text; }
  void SetStatusValue(const std::string&) override {}
  void ShowProgress(const std::string&, int) override {}
  void WatchWorkers(bool) override {}
  bool ShowReview(TQKFileList&) override { return false; }
  void ShowReport(TQKFileList&, bool) override {}
  void ShowMessage(const std::string&) override {}
  void EndUnattended(const std::string&, int) override {}

  std::string label;
};

class NotingLanguageView : public TQKLanguageView {
 public:
  NotingLanguageView(const TQKConfig& config, const LabelView& run) : config_(config), run_(run) {}

  void UseLanguage(const std::string& code) override {
    EXPECT_EQ("", OpenLanguage(code));
    steps.push_back("use " + code);
  }
  void RetranslateMainWindow() override {
    steps.push_back("main window, settings " + config_.Settings.Language);
  }
  void RetranslateTheRest() override {
    steps.push_back("the rest: " + Helper->GroupText(grSystemLog) + ", " + run_.label);
  }

  std::vector<std::string> steps;

 private:
  const TQKConfig& config_;
  const LabelView& run_;
};

class LanguageSwitch : public testing::Test {
 protected:
  LanguageSwitch() {
    DefaultInstance().SetLanguage("en");
    Helper = std::make_unique<TQKHelper>();
    config_.Settings.Language = "de_DE";
  }
  ~LanguageSwitch() override {
    Helper.reset();
    DefaultInstance().SetLanguage("en");
  }

  TQKConfig config_{MakeFixtureDir("config") + "/system.dat"};
  PumpingOwner owner_;
  LabelView runView_;
  TQKRunController run_{config_, owner_, runView_};
  NotingLanguageView view_{config_, runView_};
};

// Each switch in turn, also to the language in force: the settings take the exact code.
TEST_F(LanguageSwitch, StepsInOrderForEachLanguage) {
  run_.Cancel();  // the status label shows "Canceled"
  const struct {
    const char* code;
    std::vector<std::string> steps;
  } switches[] = {
      {"de",
       {"use de", "main window, settings de", "the rest: Systemprotokolle, Abgebrochen"}},
      {"de",
       {"use de", "main window, settings de", "the rest: Systemprotokolle, Abgebrochen"}},
      {"fr",
       {"use fr", "main window, settings fr", "the rest: Journaux syst\u00e8me, Annul\u00e9"}},
      {"en", {"use en", "main window, settings en", "the rest: System logs, Canceled"}},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(s.code);
    view_.steps.clear();
    SwitchProgramLanguage(s.code, config_, run_, view_);
    EXPECT_EQ(s.steps, view_.steps);
    EXPECT_EQ(s.code, config_.Settings.Language);
  }
}

// A catalog that is not valid is the reason OpenLanguage gives, and the texts stay English; a
// language without a catalog, or with a good one, gives none.
TEST_F(LanguageSwitch, OpenLanguageTellsWhyACatalogIsNotValid) {
  const std::string catalog = ResourcePath("locale") + "/tr/LC_MESSAGES/default.mo";
  const std::string broken = MakeFixtureDir("broken") + "/default.mo";
  WriteFile(broken, "this is not a catalog");
  ASSERT_EQ(0, mount(broken.c_str(), catalog.c_str(), nullptr, MS_BIND, nullptr));
  const std::string reason = OpenLanguage("tr");
  const std::string text = TranslateText("Finished");
  umount2(catalog.c_str(), MNT_DETACH);
  EXPECT_EQ("This file is not a valid GNU gettext mo file: " + catalog, reason);
  EXPECT_EQ("Finished", text);
  EXPECT_EQ("", OpenLanguage("es"));
  EXPECT_EQ("", OpenLanguage("de"));
  EXPECT_EQ("Fertig", TranslateText("Finished"));
}

}  // namespace
