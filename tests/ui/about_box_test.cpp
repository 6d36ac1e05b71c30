// The about box: its design, the captions it fills from the branding values and the year,
// its links, a picture that is missing or sharp at twice the scale, the licence text, and
// the tab it reopens on.
#include <sys/mount.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include "i18n/gnugettext.h"
#include "platform/resources.h"
#include "support/sandbox.h"
#include "system/globals.h"
#include "ui/options_fixture.h"
#include "ui/qk_frm_about.h"
#include "ui/qk_frm_main.h"
#include "ui/license_rich_text.h"
#include "ui/link_colour.h"
#include "ui/picture_file.h"
#include "ui/ui_fixture.h"

namespace {

using namespace sweepline::test;

// Text of the QLabel child with this object name.
QString Caption(QWidget* box, const char* name) { return Child<QLabel>(box, name)->text(); }

// A real left click through QTest, so the widget's own mouse handling runs.
void ClickOn(QWidget* box, const char* name) {
  QTest::mouseClick(Child<QWidget>(box, name), Qt::LeftButton);
}

// Branding values and an application name of the test's choosing, restored afterwards.
class AboutBox : public testing::Test {
 protected:
  // The whole GlobalVars is copied and restored in TearDown, so tests may change any branding
  // value. The application name holds "&" to check that the title shows it literally rather than
  // as a mnemonic.
  void SetUp() override {
    saved_ = GlobalVars;
    name_ = QApplication::applicationName();
    GlobalVars.Version = "1.2";
    GlobalVars.Copyright = "The Sweepline authors";
    GlobalVars.HelpHomePageLink = "https://example.org/home";
    GlobalVars.HelpSupportLink = "mailto:help@example.org";
    GlobalVars.HelpCheckForUpdatesLink = "https://example.org/updates";
    QApplication::setApplicationName(QStringLiteral("X & Y"));
  }
  void TearDown() override {
    GlobalVars = saved_;
    QApplication::setApplicationName(name_);
  }

  TGlobalVars saved_;
  QString name_;
};

TEST_F(AboutBox, FillsItsCaptionsFromTheBrandingValues) {
  TFrmAbout box(nullptr, 2031);
  EXPECT_EQ(QStringLiteral("X & Y 1.2"), Caption(&box, "LabalTitle"));
  EXPECT_EQ(QStringLiteral("1.2"), Caption(&box, "LabelVersion"));
  EXPECT_EQ(
      QString::fromUtf8("Copyright \u00a9 2026-2031 The Sweepline authors. All rights reserved."),
      Caption(&box, "LabelCopyright"));
  EXPECT_EQ(QStringLiteral("https://example.org/home"), Caption(&box, "LabelWeb"));
  EXPECT_EQ(QStringLiteral("mailto:help@example.org"), Caption(&box, "LabelSupportEmail"));
  EXPECT_EQ(Qt::PlainText, Child<QLabel>(&box, "LabalTitle")->textFormat()) << "& shown as such";
}

// The year range ends with the year of the clock; in the first year that year stands alone.
TEST_F(AboutBox, RightsNoticeEndsWithTheYearOfTheClock) {
  // In 2026 the year stands alone; any later year, 2100 included, gives "2026-<year>".
  const std::pair<int, const char*> notices[] = {
      {2026, "Copyright \u00a9 2026 The Sweepline authors. All rights reserved."},
      {2027, "Copyright \u00a9 2026-2027 The Sweepline authors. All rights reserved."},
      {2100, "Copyright \u00a9 2026-2100 The Sweepline authors. All rights reserved."}};
  for (const auto& [year, notice] : notices) {
    SCOPED_TRACE(year);
    TFrmAbout box(nullptr, year);
    EXPECT_EQ(QString::fromUtf8(notice), Caption(&box, "LabelCopyright"));
  }
  // Without a year the box reads the clock. The expected text is built from the same date, and the
  // trailing space keeps a year from matching only as a prefix.
  TFrmAbout box(nullptr);
  const int year = QDate::currentDate().year();
  EXPECT_TRUE(Caption(&box, "LabelCopyright")
                  .contains(year > 2026 ? QStringLiteral("2026-%1 ").arg(year)
                                        : QStringLiteral("2026 ")));
}

// On a dark palette the links keep a readable colour (the palette's own link colour where it
// reads, as a desktop's dark scheme gives it) and the picture is the dark artwork on the
// palette's base colour; on a light one the light artwork on white.
TEST_F(AboutBox, FollowsThePalette) {
  // A dark palette without a link colour, and a copy that adds a light one.
  const QColor window(0x2b, 0x2d, 0x30), base(0x1e, 0x1f, 0x22), text(0xe6, 0xe6, 0xe6);
  QPalette dark;
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  QPalette darkWithLinks = dark;
  darkWithLinks.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  // PaletteVariant picks the dark artwork for the dark palette. The ASSERT ensures the two
  // pictures differ, so the picture checks below can tell them apart.
  const QString logo = QString::fromStdString(ResourcePath("logo.png"));
  const QImage lightArtwork = LoadPicture(logo, 1.0).toImage();
  const QImage darkArtwork = LoadPicture(PaletteVariant(logo, dark), 1.0).toImage();
  ASSERT_NE(lightArtwork, darkArtwork) << "the build lays out logo-dark.png";
  // The starting palette, used as the light case and restored after the loop.
  const QPalette light = QApplication::palette();
  struct Case {
    const char* name;
    QPalette palette;
    bool darkPicture;
    bool ownLinkColour;  // the palette's link colour reads on its window colour
  };
  for (const Case& c : {Case{"dark", dark, true, false},
                        Case{"dark with links", darkWithLinks, true, true},
                        Case{"light", light, false, true}}) {
    SCOPED_TRACE(c.name);
    // The palette is set before the box is built, so the box starts with it.
    QApplication::setPalette(c.palette);
    TFrmAbout box(nullptr, 2031);
    const QColor background = box.palette().color(QPalette::Window);
    for (const char* link : {"LabelWeb", "LabelSupportEmail"}) {
      const QColor shown = Child<QLabel>(&box, link)->palette().color(QPalette::WindowText);
      // Every link colour must keep a contrast ratio of at least 4.5 against the window colour,
      // whichever palette is used.
      EXPECT_GE(ContrastRatio(shown, background), 4.5) << link << " " << shown.name().toStdString();
      // Where the palette's own link colour reads, it is used as it stands; otherwise only the
      // contrast is checked.
      if (c.ownLinkColour) EXPECT_EQ(c.palette.color(QPalette::Link), shown) << link;
    }
    // The panel behind the picture takes the palette's Base colour.
    auto* panel = Child<QWidget>(&box, "PanelmageLeft");
    EXPECT_EQ(c.palette.color(QPalette::Base), panel->palette().color(panel->backgroundRole()));
    const QImage shown = Child<QLabel>(&box, "ImageLeft")->pixmap().toImage();
    EXPECT_EQ(c.darkPicture ? darkArtwork : lightArtwork, shown);
  }
  QApplication::setPalette(light);

  // A desktop that turns dark while the box exists: it follows.
  TFrmAbout box(nullptr, 2031);
  QApplication::setPalette(dark);
  QApplication::processEvents();
  EXPECT_EQ(darkArtwork, Child<QLabel>(&box, "ImageLeft")->pixmap().toImage());
  EXPECT_GE(ContrastRatio(Child<QLabel>(&box, "LabelWeb")->palette().color(QPalette::WindowText),
                          box.palette().color(QPalette::Window)),
            4.5);
  // The light palette is restored, so later tests start from it.
  QApplication::setPalette(light);
}

TEST_F(AboutBox, EmptyBrandingValuesLeaveTheirCaptionsEmpty) {
  GlobalVars = TGlobalVars();
  TFrmAbout box(nullptr, 2031);
  EXPECT_EQ(QString(), Caption(&box, "LabelVersion"));
  EXPECT_EQ(QString(), Caption(&box, "LabelWeb"));
  EXPECT_EQ(QString(), Caption(&box, "LabelSupportEmail"));
  EXPECT_EQ(QStringLiteral("X & Y "), Caption(&box, "LabalTitle"));
  EXPECT_EQ(QString::fromUtf8("Copyright \u00a9 2026-2031 . All rights reserved."),
            Caption(&box, "LabelCopyright"));
}

// Window title, three tabs with their captions and object names, the first tab current, fixed
// captions, OK as the default button and a read-only licence text. The box can grow, yet is at
// least 602 by 305.
TEST_F(AboutBox, DesignTextsAndTabs) {
  TFrmAbout box(nullptr, 2031);
  EXPECT_EQ(QStringLiteral("About..."), box.windowTitle());
  auto* tabs = Child<QTabWidget>(&box, "PageControlMain");
  ASSERT_EQ(3, tabs->count());
  const char* const captions[] = {"About", "License", "Update"};
  const char* const pages[] = {"TabSheetAbout", "TabSheetRegister", "TabSheetUpdate"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(QString::fromUtf8(captions[i]), tabs->tabText(i));
    EXPECT_EQ(QString::fromUtf8(pages[i]), tabs->widget(i)->objectName());
  }
  EXPECT_EQ(0, tabs->currentIndex());
  EXPECT_EQ(QStringLiteral("Web site:"), Caption(&box, "LabelWebTitle"));
  EXPECT_EQ(QStringLiteral("Support:"), Caption(&box, "LabelSupport"));
  EXPECT_EQ(QStringLiteral("Product information"), Caption(&box, "LabelPInfo"));
  EXPECT_EQ(QStringLiteral("Check for update"), Caption(&box, "LabelCheckTitle"));
  EXPECT_EQ(QStringLiteral("To ensure you're using the latest version, click on the \nUpdates "
                           "button below."),
            Caption(&box, "LabelCheck"));
  EXPECT_EQ(QStringLiteral("&Updates..."), Child<QPushButton>(&box, "ButtonUpdates")->text());
  EXPECT_EQ(QStringLiteral("&OK"), Child<QPushButton>(&box, "ButtonOK")->text());
  EXPECT_TRUE(Child<QPushButton>(&box, "ButtonOK")->isDefault());
  EXPECT_EQ(LicenseText(), Child<QTextEdit>(&box, "reComment")->toPlainText());
  EXPECT_TRUE(Child<QTextEdit>(&box, "reComment")->isReadOnly());
  EXPECT_NE(box.minimumSize(), box.maximumSize()) << "grows with its texts";
  EXPECT_GE(box.width(), 602);
  EXPECT_GE(box.height(), 305);
}

TEST_F(AboutBox, PictureAndWebSiteOpenTheHomePageAndTheOtherLinksTheirs) {
  // RecordingDesktop records the links the box opens. Opened is called after each click with the
  // count expected so far, and the last call returns all four in order.
  RecordingDesktop desktop;
  TFrmAbout box(nullptr, 2031);
  box.show();
  ClickOn(&box, "ImageLeft");
  desktop.Opened(1);
  ClickOn(&box, "LabelWeb");
  desktop.Opened(2);
  ClickOn(&box, "LabelSupportEmail");
  desktop.Opened(3);
  // Switching to the update tab makes the Updates button visible, so the click reaches it.
  Child<QTabWidget>(&box, "PageControlMain")->setCurrentIndex(2);
  ClickOn(&box, "ButtonUpdates");
  EXPECT_EQ(std::vector<std::string>({"https://example.org/home", "https://example.org/home",
                                      "mailto:help@example.org", "https://example.org/updates"}),
            desktop.Opened(4));
}

TEST_F(AboutBox, WithoutAnUpdateLinkTheUpdateSectionIsNotShown) {
  // With no update link the three update widgets are hidden, while LabelPInfo on the same tab
  // stays visible. show() is needed because isVisible is false for any widget of an unshown
  // window.
  GlobalVars.HelpCheckForUpdatesLink.clear();
  TFrmAbout box(nullptr, 2031);
  box.show();
  Child<QTabWidget>(&box, "PageControlMain")->setCurrentIndex(2);
  for (const char* name : {"LabelCheckTitle", "LabelCheck", "ButtonUpdates"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Child<QWidget>(&box, name)->isVisible());
  }
  EXPECT_TRUE(Child<QWidget>(&box, "LabelPInfo")->isVisible());
}

// Hides the program's "logo.png" for the life of the object: `missing` shows the folder of
// the executable without it (the catalogs stay), else a file that is not a picture lies in
// its place.
class SpoiltLogo {
 public:
  // When the logo is missing, the real locale folder is first bound onto the fixture's locale
  // folder, then the fixture is bound over the executable's folder. MS_REC carries the first bind
  // along, so the catalogs stay reachable. In the other order, the locale folder would already be
  // hidden.
  explicit SpoiltLogo(bool missing)
      : target_(missing ? ExecutableDir() : ResourcePath("logo.png")) {
    const std::string fixture = MakeFixtureDir("spoilt-logo");
    if (missing) {
      WriteFile(fixture + "/locale/.keep", "");
      Bind(target_ + "/locale", fixture + "/locale");
      Bind(fixture, target_);
    } else {
      WriteFile(fixture + "/logo.png", "this is not a picture");
      Bind(fixture + "/logo.png", target_);
    }
  }
  // MNT_DETACH removes the mount on target_ together with any mounts below it, including the
  // locale bind.
  ~SpoiltLogo() { umount2(target_.c_str(), MNT_DETACH); }

 private:
  static void Bind(const std::string& from, const std::string& onto) {
    ASSERT_EQ(0, mount(from.c_str(), onto.c_str(), nullptr, MS_BIND | MS_REC, nullptr)) << onto;
  }
  std::string target_;
};

// For both spoilings the picture stays empty while the captions are still filled, and Localize
// still translates with the "de" catalog. After the loop the spoiling object is gone and the real
// logo loads at 256 by 256.
TEST_F(AboutBox, MissingOrUnreadablePictureLeavesItEmptyAndTheRestIsSetUp) {
  ASSERT_TRUE(Exists(ResourcePath("logo.png"))) << "the build lays out logo.png";
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "not a picture");
    SpoiltLogo spoilt(missing);
    TFrmAbout box(nullptr, 2031);
    EXPECT_TRUE(Child<QLabel>(&box, "ImageLeft")->pixmap().isNull());
    EXPECT_EQ(QStringLiteral("X & Y 1.2"), Caption(&box, "LabalTitle"));
    EXPECT_EQ(QStringLiteral("1.2"), Caption(&box, "LabelVersion"));
    EXPECT_EQ(QStringLiteral("https://example.org/home"), Caption(&box, "LabelWeb"));
    DefaultInstance().SetLanguage("de");
    box.Localize(true);
    EXPECT_EQ(QString::fromStdString(PseudoGerman("Web site:")), Caption(&box, "LabelWebTitle"));
    DefaultInstance().SetLanguage("en");
  }
  TFrmAbout box(nullptr, 2031);
  EXPECT_EQ(QSize(256, 256), Child<QLabel>(&box, "ImageLeft")->pixmap().deviceIndependentSize());
}

// At scale 2 LoadPicture uses the double-sized companion: 512 pixels with a device pixel ratio of
// 2, so the logical size stays 256. A picture without a companion keeps its own 32 pixels, and a
// missing file gives a null pixmap.
TEST(AboutPicture, SharpAtTwiceTheScaleWhenThereIsADoubleSizedCompanion) {
  const QString logo = QString::fromStdString(ResourcePath("logo.png"));
  const QPixmap normal = LoadPicture(logo, 1.0);
  EXPECT_EQ(QSize(256, 256), normal.size());
  EXPECT_EQ(1.0, normal.devicePixelRatio());
  const QPixmap sharp = LoadPicture(logo, 2.0);
  EXPECT_EQ(QSize(512, 512), sharp.size());
  EXPECT_EQ(2.0, sharp.devicePixelRatio());
  EXPECT_EQ(normal.deviceIndependentSize(), sharp.deviceIndependentSize());

  const QString alone = QString::fromStdString(MakeFixtureDir("pictures") + "/alone.png");
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(alone));
  EXPECT_EQ(QSize(32, 32), LoadPicture(alone, 2.0).size());
  EXPECT_TRUE(LoadPicture(alone + QStringLiteral(".missing"), 2.0).isNull());
}

// The licence page holds the repository's licence, word for word, laid out in its sections.
TEST(AboutLicense, IsTheRepositoryLicenceInItsSections) {
  // The repository's LICENSE lies one folder above the test sources.
  QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../LICENSE"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString repository = QString::fromUtf8(file.readAll());

  // Layout of the page: a title, a blank line, then lines of at most 42 characters. Headings start
  // with ". " and are followed by a blank line.
  const QStringList lines = LicenseText().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(QStringLiteral("License Agreement"), lines[0]);
  EXPECT_EQ(QString(), lines[1]);
  QStringList headings;
  QStringList sections{QString()};  // the introduction, then one paragraph per heading
  for (int i = 2; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 42) << lines[i].toStdString();
    if (lines[i].startsWith(QStringLiteral(". "))) {
      headings << lines[i];
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(QString(), lines[i + 1]) << "a blank line after " << lines[i].toStdString();
      sections << QString();
    } else {
      // Wrapped lines are joined again with spaces, so simplified() undoes the wrapping before
      // comparison.
      sections.last() += QLatin1Char(' ') + lines[i];
    }
  }
  EXPECT_EQ(QStringList({". Disclaimer of Warranty", ". License", ". Restrictions on Use"}),
            headings);
  const QString page = sections.join(QLatin1Char(' ')).simplified();
  // Every paragraph of the repository file except its title must appear in the page. In turn,
  // every section after the introduction must appear in the repository text, so the page adds no
  // words of its own.
  for (QString paragraph : repository.split(QStringLiteral("\n\n"))) {
    paragraph = paragraph.simplified();
    if (paragraph == QStringLiteral("MIT License")) continue;
    EXPECT_TRUE(page.contains(paragraph)) << paragraph.toStdString();
  }
  for (int i = 1; i < sections.size(); ++i)
    EXPECT_TRUE(repository.simplified().contains(sections[i].simplified()))
        << headings[i - 1].toStdString();
}

class AboutBoxInTheProgram : public testing::Test {
 protected:
  // A UI configuration on a new fixture drive for each test.
  void SetUp() override { config_ = MakeUiConfig(MakeFixtureDir("drive"), false); }
  std::unique_ptr<TQKConfig> config_;
};

TEST_F(AboutBoxInTheProgram, ShowsTheBrandingFileAndReopensOnTheTabLastChosen) {
  TestWindows windows(*config_);
  windows.main->show();
  // WhenShown runs the callback once the box appears; the callback inspects the tabs and clicks
  // OK. The box must be hidden once trigger returns.
  const auto open = [&](std::function<void(QTabWidget*)> inside) {
    WhenShown(FrmAbout, [inside] {
      inside(Child<QTabWidget>(FrmAbout, "PageControlMain"));
      ClickOn(FrmAbout, "ButtonOK");
    });
    Child<QAction>(windows.main, "miAbout")->trigger();
    EXPECT_FALSE(FrmAbout->isVisible());
  };
  open([](QTabWidget* tabs) {
    EXPECT_EQ(0, tabs->currentIndex());
    // Inside the program the real branding is used, and the picture loads.
    EXPECT_EQ(QStringLiteral("Sweepline " SWEEPLINE_VERSION), Caption(FrmAbout, "LabalTitle"));
    EXPECT_EQ(QStringLiteral(SWEEPLINE_VERSION), Caption(FrmAbout, "LabelVersion"));
    EXPECT_TRUE(
        Caption(FrmAbout, "LabelCopyright").contains(QStringLiteral(" The Sweepline authors.")));
    EXPECT_FALSE(Child<QLabel>(FrmAbout, "ImageLeft")->pixmap().isNull());
    // The tab chosen before OK must be the current tab the next time the box opens: tab 1 here,
    // then tab 2.
    tabs->setCurrentIndex(1);
  });
  open([](QTabWidget* tabs) {
    EXPECT_EQ(1, tabs->currentIndex());
    tabs->setCurrentIndex(2);
  });
  open([](QTabWidget* tabs) { EXPECT_EQ(2, tabs->currentIndex()); });
}

}  // namespace
