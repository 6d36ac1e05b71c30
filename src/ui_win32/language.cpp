/*
 * Opens language catalogs and turns their problems into message boxes with no owner window.
 * SwitchLanguage shows an error box when OpenLanguage returns a problem.
 * ShowTranslationProblemsInMessageBoxes installs one static reporter that shows warning boxes.
 */
#include "ui_win32/language.h"

#include "platform/windows/win_api.h"

#include "front/language_switch.h"
#include "i18n/gnugettext.h"
#include "platform/windows/win_text.h"

namespace {

class TMessageBoxReporter : public TTranslationProblemReporter {
 public:
  void ReportProblem(const std::string& caption, const std::string& text) override {
    MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONWARNING);
  }
};

}  // namespace

void SwitchLanguage(const std::string& code) {
  const std::string problem = OpenLanguage(code);
  if (!problem.empty())
    MessageBoxW(nullptr, Wide(problem).c_str(), L"Sweepline", MB_OK | MB_ICONERROR);
}

void ShowTranslationProblemsInMessageBoxes() {
  // Static so the reporter outlives every later call the translation layer makes through the
  // pointer.
  static TMessageBoxReporter reporter;
  DefaultInstance().SetProblemReporter(&reporter);
}
