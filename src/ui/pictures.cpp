/*
 * Maps button and drive kinds to icons. Each kind asks the desktop theme for a freedesktop name
 * and falls back to an SVG from the compiled-in "icons" resource, which is registered before the
 * first lookup.
 */
#include "ui/pictures.h"

// The drawings are compiled into this library; a static library registers them itself.
static void RegisterDrawings() {
  // A function-local static is initialised once, so Q_INIT_RESOURCE runs at most once however many
  // icons are made.
  static const bool registered = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  (void)registered;
}

namespace {

QIcon Themed(const char* themeName, const char* fallback) {
  // Registration comes before QIcon reads the fallback path, else the ":/icons" file would not be
  // found.
  RegisterDrawings();
  return QIcon::fromTheme(QString::fromLatin1(themeName),
                          QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(fallback))));
}

}  // namespace

QIcon ButtonPicture(TButtonPicture picture) {
  switch (picture) {
    case TButtonPicture::Run: return Themed("media-playback-start", "run");
    case TButtonPicture::Cancel: return Themed("process-stop", "cancel");
    case TButtonPicture::Options: return Themed("preferences-system", "options");
    case TButtonPicture::Close: return Themed("window-close", "close");
  }
  // Reached only for a value outside the enumerators, such as a cast integer; it yields an empty
  // icon.
  return QIcon();
}

QIcon DrivePicture(DriveKind kind) {
  switch (kind) {
    case DriveKind::Fixed: return Themed("drive-harddisk", "drive-fixed");
    case DriveKind::Removable: return Themed("drive-removable-media", "drive-removable");
    case DriveKind::Remote: return Themed("folder-remote", "drive-remote");
  }
  return QIcon();
}
