// Shared pieces of the options-dialog and about-box tests: their texts for the test
// catalogs, test catalogs for every language of the language menu, the input box, hovering
// a control, and a desktop whose "open" program records what it is asked to open.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QInputDialog;
class QWidget;

namespace sweepline::test {

// Every text the options dialog and the about box show (the licence lines included), for the
// test catalogs.
const std::vector<std::string>& DialogCatalogTexts();

// The texts (msgid) of the program's catalog template, po/default.pot of the source tree.
std::vector<std::string> TemplateTexts();

// The languages of the language menu with their menu items.
struct MenuLanguage {
  const char* code;
  const char* item;
};
const std::vector<MenuLanguage>& MenuLanguages();

// What the test catalog of `code` makes of `english`: PseudoGerman for "de", the text itself
// for "en", else the text behind "[code] ".
QString PseudoTranslation(const std::string& code, const QString& english);

// Compiles the test catalogs of "nl", "fr", "ja" and "tr" (every text of CatalogTexts) next to
// the "de" one, once per process. Call it before the program first looks one of these
// languages up.
void InstallLanguageCatalogs();

// Answers the next input box that shows with `text` (OK), or cancels it when `accept` is
// false; `seen` (when given) sees the box first.
void AnswerInputBox(const QString& text, bool accept = true,
                    std::function<void(QInputDialog*)> seen = {});

// Clicks `button` where a user does: on the box of a check box or radio button, in the
// middle of anything else.
void ClickButton(QAbstractButton* button);

// Moves the mouse onto `control` (as far as Qt's status tips are concerned), then off it.
void HoverOnto(QWidget* control);
void HoverOff(QWidget* control);
// Moves the mouse to `at` in `widget` with no button pressed.
void MoveMouse(QWidget* widget, QPoint at);

// Replaces the desktop's "xdg-open" by a program that appends each target it is given to a
// file, for the life of the object.
class RecordingDesktop {
 public:
  RecordingDesktop();
  ~RecordingDesktop();
  // Waits until `count` targets were opened and returns all of them in their order.
  std::vector<std::string> Opened(size_t count) const;

 private:
  std::string folder_;
  std::string old_path_;
};

}  // namespace sweepline::test
