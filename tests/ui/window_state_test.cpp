// The resizable dialogs keep the size the user gave them across restarts: a new dialog (as
// after a restart) opens at the size the last one closed with; a missing or corrupt state
// file, or a size larger than the screen, gives a size that fits.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include "engine/qk_files.h"
#include "support/sandbox.h"
#include "ui/qk_frm_deleted.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_frm_select.h"
#include "ui/window_state.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

struct DialogCase {
  const char* name;
  // Opens a new instance of the dialog, runs `inside` while it shows, closes it.
  std::function<void(TQKConfig&, const std::function<void(QWidget*)>& inside)> open;
};

void OpenFoundFiles(TQKConfig& config, const std::function<void(QWidget*)>& inside) {
  TQKFileList list(config);
  list.Add("/d/a.tmp", 10, kKindFile, grSearchMasks);
  TFrmSelect dialog(nullptr);
  WhenShown(&dialog, [&] {
    inside(&dialog);
    dialog.close();
  });
  dialog.ShowFoundFiles(list);
}

void OpenDeletedFiles(TQKConfig& config, const std::function<void(QWidget*)>& inside) {
  TQKFileList list(config);
  list.Add("/d/a.tmp", 10, kKindFile, grSearchMasks);
  TFrmDeleted dialog(nullptr);
  WhenShown(&dialog, [&] {
    inside(&dialog);
    dialog.close();
  });
  dialog.ShowDeletedFiles(list, false);
}

void OpenOptions(TQKConfig& config, const std::function<void(QWidget*)>& inside) {
  TestWindows windows(config);
  WhenShown(FrmOptions, [&] {
    inside(FrmOptions);
    FrmOptions->reject();
  });
  FrmOptions->ShowModal();
}

const DialogCase kDialogs[] = {
    {"found files", OpenFoundFiles},
    {"deleted files", OpenDeletedFiles},
    {"options", OpenOptions},
};

class WindowState : public testing::Test {
 protected:
  void SetUp() override {
    config_ = MakeUiConfig(MakeFixtureDir("drive"));
    QFile::remove(WindowStateFile());
  }
  void TearDown() override { QFile::remove(WindowStateFile()); }

  // The size a new instance of the dialog opens at.
  QSize OpenedSize(const DialogCase& dialog) {
    QSize size;
    dialog.open(*config_, [&size](QWidget* shown) { size = shown->size(); });
    return size;
  }

  std::unique_ptr<TQKConfig> config_;
};

TEST_F(WindowState, ANewDialogOpensAtTheSizeTheLastOneClosedWith) {
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    QFile::remove(WindowStateFile());
    const QSize first = OpenedSize(dialog);
    const QSize chosen = first + QSize(97, 53);
    dialog.open(*config_, [&chosen](QWidget* shown) { shown->resize(chosen); });
    EXPECT_EQ(chosen, OpenedSize(dialog));
  }
}

TEST_F(WindowState, AMissingOrCorruptStateFileGivesTheFirstSize) {
  const QByteArray corrupt[] = {
      "\x01\x02garbage\xff\n[[[size=",
      "[FrmSelect]\nsize=@Size(-5 x)\n[FrmDeleted]\nsize=@Size(0 0)\n[FrmOptions]\nsize=yes\n",
  };
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    QFile::remove(WindowStateFile());
    const QSize first = OpenedSize(dialog);
    for (const QByteArray& content : corrupt) {
      QFile file(WindowStateFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(content);
      file.close();
      EXPECT_EQ(first, OpenedSize(dialog));
    }
  }
}

TEST_F(WindowState, ASavedSizeLargerThanTheScreenIsBoundedToIt) {
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  for (const DialogCase& dialog : kDialogs) {
    SCOPED_TRACE(dialog.name);
    dialog.open(*config_, [&screen](QWidget* shown) { shown->resize(screen * 3); });
    const QSize opened = OpenedSize(dialog);
    EXPECT_LE(opened.width(), screen.width());
    EXPECT_LE(opened.height(), screen.height());
  }
}

}  // namespace
