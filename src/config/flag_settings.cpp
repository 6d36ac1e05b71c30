/*
 * Holds the table of every flag the configuration file stores: its section, attribute name,
 * accessors into the settings record and factory value. The writer emits flags in table order, and
 * the reader looks a flag up by section and name. Row builds each entry's accessors from a chain
 * of member pointers, and FlagSettings builds the table once, on first use.
 */
#include "config/flag_settings.h"

#include <stdexcept>

namespace {

using R = TQKRecordConfig;
using D = TQKDeleteFiles;
using B = TQKBrowserFlags;
using O = TQKBrowserOptions;
using A = TQKAdditionalOptions;
using I = TQKInstalledBrowsers;

// The row of the flag that `path` reaches from the record, one member after the other.
template <auto... path>
TQKFlagSetting Row(TQKFlagSection section, const char* name, TQKFlag byDefault,
                   bool I::*installed = nullptr) {
  // A left fold over member pointers: Row<&R::Browsers, &B::Options, &O::Cookies> reaches
  // record.Browsers.Options.Cookies. The lambdas capture nothing, since the path is a template
  // argument.
  return {section,
          name,
          [](R& record) -> TQKFlag& { return (record .* ... .* path); },
          [](const R& record) -> const TQKFlag& { return (record .* ... .* path); },
          byDefault,
          installed};
}

// A browser: ticked by default when it is installed.
template <TQKFlag B::*flag>
TQKFlagSetting Browser(const char* name, bool I::*installed) {
  // The default of 0 is never used, because FactoryValue reads the installed flag whenever it is
  // set.
  return Row<&R::Browsers, flag>(TQKFlagSection::Browsers, name, 0, installed);
}

}  // namespace

std::string TQKFlagSetting::FullName() const {
  // "Browsers.Options" plus "Cookies" gives "Browsers.Options.Cookies", the name FlagSettingNamed
  // matches.
  return std::string(SectionPath(section)) + "." + name;
}

TQKFlag TQKFlagSetting::FactoryValue(const TQKInstalledBrowsers& browsers) const {
  // Flags with no installed member use the table default; browsers follow whether they are
  // installed.
  if (installed == nullptr) return byDefault;
  return browsers.*installed ? 1 : 0;
}

const char* SectionPath(TQKFlagSection section) {
  switch (section) {
    case TQKFlagSection::DeleteFiles: return "DeleteFiles";
    case TQKFlagSection::Browsers: return "Browsers";
    case TQKFlagSection::BrowserOptions: return "Browsers.Options";
    case TQKFlagSection::AdditionalOptions: return "AdditionalOptions";
  }
  // Reached only for a value outside the enumeration; it gives an empty path.
  return "";
}

const std::vector<TQKFlagSetting>& FlagSettings() {
  constexpr TQKFlagSection kDelete = TQKFlagSection::DeleteFiles;
  constexpr TQKFlagSection kOptions = TQKFlagSection::BrowserOptions;
  constexpr TQKFlagSection kAdditional = TQKFlagSection::AdditionalOptions;
  // A function-local static, built on the first call; the C++ language makes that first build safe
  // when several threads call at once.
  static const std::vector<TQKFlagSetting> settings = {
      Row<&R::DeleteFiles, &D::ConformationDialog>(kDelete, "ConformationDialog", 1),
      Browser<&B::InternetExplorer>("InternetExplorer", &I::InternetExplorer),
      Browser<&B::Firefox>("Firefox", &I::Firefox),
      Browser<&B::Opera>("Opera", &I::Opera),
      Browser<&B::Safari>("Safari", &I::Safari),
      Browser<&B::Chrome>("Chrome", &I::Chrome),
      Row<&R::Browsers, &B::Options, &O::Cookies>(kOptions, "Cookies", 1),
      Row<&R::Browsers, &B::Options, &O::Cache>(kOptions, "Cache", 1),
      Row<&R::Browsers, &B::Options, &O::History>(kOptions, "History", 1),
      Row<&R::AdditionalOptions, &A::FileSearchMasks>(kAdditional, "FileSearchMasks", 1),
      Row<&R::AdditionalOptions, &A::TemporaryDirectory>(kAdditional, "TemporaryDirectory", 1),
      Row<&R::AdditionalOptions, &A::RecentDocuments>(kAdditional, "RecentDocuments", 1),
      Row<&R::AdditionalOptions, &A::RecycleBin>(kAdditional, "RecycleBin", 1),
      Row<&R::AdditionalOptions, &A::OldUpdateFiles>(kAdditional, "OldUpdateFiles", 1),
      Row<&R::AdditionalOptions, &A::SystemLog>(kAdditional, "SystemLog", 1),
      Row<&R::AdditionalOptions, &A::JournalArchives>(kAdditional, "JournalArchives", 1),
      Row<&R::AdditionalOptions, &A::Thumbnails>(kAdditional, "Thumbnails", 1),
      Row<&R::AdditionalOptions, &A::CrashReports>(kAdditional, "CrashReports", 1),
      Row<&R::AdditionalOptions, &A::ApplicationCaches>(kAdditional, "ApplicationCaches", 0),
  };
  return settings;
}

const TQKFlagSetting& FlagSettingNamed(const std::string& fullName) {
  for (const TQKFlagSetting& setting : FlagSettings())
    if (setting.FullName() == fullName) return setting;
  // An unknown name throws instead of returning a default row.
  throw std::out_of_range("no flag setting " + fullName);
}
