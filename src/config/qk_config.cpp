/*
 * Builds the factory defaults of the settings record and chooses the default location of the
 * configuration file. The constructor calls ResetToDefaults. It records which browsers detection
 * finds before GetDefaults runs, because the flag table's factory values for browser flags read
 * InstalledBrowsers. GetDefaults copies the constant mask lists, writes every flag through its
 * FlagSettings row, and rebuilds the drive list from the drives present now.
 */
#include "config/qk_config.h"

#include <algorithm>

#include "config/flag_settings.h"
#include "i18n/gnugettext.h"
#include "platform/config_location.h"
#include "platform/path_text.h"
#include "platform/system_locations.h"
#include "system/qk_browsers.h"
#include "system/qk_paths.h"

namespace {

// The start of the default search masks; GetDefaults appends the system's own masks after these.
const TStringList kDefaultFileSearchMasks = {
    "*.---",         "*.$$$",        "*.??~",           "*.?~?",        "*._mp",
    "*.~*",          "*.001",        "*.002",           "*.alt",        "*.bak",
    "*.cb",          "*.cln",        "*.cor",           "*.cpy",        "*.dmp",
    "*.err",         "*.fix",        "*.fts",           "*.gid",        "*.nav",
    "*.old",         "*.prv",        "*.qdk",           "*.sc0",        "*.sik",
    "*.syd",         "*.tmp",        "*.ubk",           "*.umb",        "*.ump",
    "*~.*",          "~*.*",         "0???????.nch",    "bootlog.txt",  "chkdsk.chk",
    "Deleted Items.dbx", "drwtsn32.log", "file*.chk",   "modem.log",    "mscreate.dir",
    "scandisk.log",  "swapfile.*",   "Thumbs.db",
};

// Copied into Exceptions.FileMasks of every default record.
const TStringList kDefaultFileExceptions = {
    "AUTOEXEC.BAT", "boot.ini",      "CONFIG.SYS",        "DATA.BAK",      "Data.sav",
    "EDB.chk",      "INFO2",         "INSTAL.log",        "INSTALL.log",   "IO.SYS",
    "MSDOS.SYS",    "MSFORMS.exd",   "NTGRDT.log",        "OPA??.bak",     "REFEDIT.EXD",
    "Script.bak",   "SETUP LOG File.log", "System.bak",   "System.old",    "UNINSTAL.log",
    "UNINSTALL.log", "UNPATCH.bak",  "User.old",          "WBEMESS.log",   "Win.bak",
    "Win.old",      "WNCCDCTL.log",
};

// Copied into Exceptions.DirectoryMasks of every default record.
const TStringList kDefaultDirectoryExceptions = {"$hf_mig$", "winsxs"};

// Caches that the application-cache sweep leaves whole because rebuilding them costs hours or
// gigabytes, or because they hold what the user made (docs/cleaning-locations.md).
const TStringList kDefaultApplicationCacheKeepList = {
    "ccache",     "sccache",       "bazel",    "JetBrains", "huggingface", "torch",
    "pypoetry",   "pre-commit",    "ms-playwright", "tracker3", "evolution", "akonadi*",
};

// Every drive of the machine; the ones holding the system's root and the home folder are
// ticked.
void FillDefaultDrives(TQKRecordDrives& drives) {
  // Both drives are worked out once, before the loop. When the system root and the home folder
  // share a drive, that drive still gives only one entry, since each listed drive yields exactly
  // one.
  const std::string systemDrive =
      TQKPaths::DriveOf(TQKPaths::LongPathName(SystemFolderPath(SystemFolder::SystemRoot)));
  const std::string homeDrive = TQKPaths::DriveOf(TQKPaths::HomeDir());
  // Clearing first makes a second fill replace the list instead of appending each drive again.
  drives.Entries.clear();
  for (const DriveRecord& drive : TQKPaths::ListDrives()) {
    // For example, if ListDrives gives "/", "/home" and "/media/usb", the system root is on "/"
    // and the home folder is on "/home", the first two entries are ticked and the third is not.
    const bool ticked = drive.root == systemDrive || drive.root == homeDrive;
    // Entries keep the order in which ListDrives returns them.
    drives.Entries.push_back(TQKDriveEntry{ticked ? TQKFlag{1} : TQKFlag{0}, drive.root});
  }
}

}  // namespace

// FileName is moved in before the defaults are built; the file itself is not read here.
TQKConfig::TQKConfig(std::string fileName) : FileName(std::move(fileName)) { ResetToDefaults(); }

// Detection must come before GetDefaults. FactoryValue reads InstalledBrowsers for the browser
// rows, so reversing the order would give those flags the values from the previous detection, or
// false on the first call.
void TQKConfig::ResetToDefaults() {
  // Only the five booleans copied below outlive this local detector.
  const TQKBrowsers browsers;
  InstalledBrowsers.InternetExplorer = browsers.HasInternetExplorer();
  InstalledBrowsers.Firefox = browsers.HasFirefox();
  InstalledBrowsers.Opera = browsers.HasOpera();
  InstalledBrowsers.Safari = browsers.HasSafari();
  InstalledBrowsers.Chrome = browsers.HasChrome();
  // Defaults and Settings are each built from the same sources, so they start equal but share
  // nothing.
  GetDefaults(Defaults);
  GetDefaults(Settings);
}

void TQKConfig::GetDefaults(TQKRecordConfig& record) const {
  // Takes whatever language the translation instance has active at this moment.
  record.Language = DefaultInstance().GetCurrentLanguage();
  record.FileSearchMasks.assign(kDefaultFileSearchMasks.begin(), kDefaultFileSearchMasks.end());
  // The system masks are moved in after the constant ones; a mask present in both lists stays
  // twice.
  for (std::string& mask : SystemSearchMasks()) record.FileSearchMasks.push_back(std::move(mask));
  record.Exceptions.FileMasks.assign(kDefaultFileExceptions.begin(),
                                     kDefaultFileExceptions.end());
  record.Exceptions.DirectoryMasks.assign(kDefaultDirectoryExceptions.begin(),
                                          kDefaultDirectoryExceptions.end());
  record.DeleteFiles.Mode = dmRemove;
  // Reads the header's initializer (24 hours), so the default age is stated in one place only.
  record.AdditionalOptions.TemporaryMinimumAge = TQKAdditionalOptions{}.TemporaryMinimumAge;
  record.AdditionalOptions.ApplicationCacheKeepList = kDefaultApplicationCacheKeepList;
  // Browser rows take their value from detection, other rows from byDefault; the table's order
  // sets the write order.
  for (const TQKFlagSetting& setting : FlagSettings())
    setting.flagIn(record) = setting.FactoryValue(InstalledBrowsers);
  FillDefaultDrives(record.Drives);
}

// A non-empty folder beside the program wins; otherwise the user's folder under the
// application-data directory is used, and the file is always named system.dat.
std::string DefaultConfigFileName() {
  const std::string besideProgram = ConfigFolderBesideProgram();
  const std::string folder = besideProgram.empty()
                                 ? JoinPath(TQKPaths::AppDataDir(), UserConfigFolderName())
                                 : besideProgram;
  return JoinPath(folder, "system.dat");
}

// Any non-zero byte counts as ticked, so a stored 2 counts too; an empty drive list gives false.
bool AnyTicked(const TQKRecordDrives& drives) {
  return std::any_of(drives.Entries.begin(), drives.Entries.end(),
                     [](const TQKDriveEntry& entry) { return entry.Ticked != 0; });
}
