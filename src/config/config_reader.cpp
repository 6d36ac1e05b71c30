// Reading the configuration document over the settings in force. The reading is strict
// about the document's shape and silent about failures: the first element or attribute out
// of place raises a contract error that ends the reading, and whatever was applied before it
// stays.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "config/LibXmlParser.h"
#include "config/config_flags.h"
#include "config/flag_settings.h"
#include "config/qk_config_file.h"
#include "config/text_encoding.h"
#include "platform/path_text.h"
#include "platform/contract_checks.h"

namespace {

// Delivers the document's text as UTF-8, whatever encoding it declares. A document declared
// ISO-8859-1 is read as Windows-1252, its superset: the Windows build writes the system code
// page under that name, so its 0x80..0x9F bytes are Windows-1252 characters.
class TConfigScanner : public TXmlParser {
 protected:
  std::string TranslateEncoding(const std::string& text) override {
    static const std::set<std::string> kWindows1252Names = {
        "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "ISO_8859-1:1987", "LATIN1", "L1",
        "IBM819",     "CP819",     "ISO-IR-100", "CSISOLATIN1",     "WINDOWS-1252", "CP1252"};
    return kWindows1252Names.count(ActiveEncoding()) ? Windows1252ToUtf8(text) : text;
  }
  std::string TranslateCharacter(uint32_t code) override { return EncodeUtf8(code); }
  // The configuration reads no file but itself: an external entity or document type is never
  // opened, and a reference to such an entity is dropped like one to an unknown entity.
  std::unique_ptr<TXmlParser> OpenExternal(const std::string& /*systemId*/,
                                           const std::string& /*publicId*/,
                                           const std::string& /*notation*/) override {
    return nullptr;
  }
};

using TItemSink = std::function<void(size_t item, const std::string& text)>;

class TConfigReader {
 public:
  TConfigReader(TXmlParser& scanner, TQKRecordConfig& settings)
      : scanner_(scanner), settings_(settings) {}

  void ReadDocument() {
    while (scanner_.Next()) {
      if (!AtStartOrEmptyTag()) continue;
      QK_ASSERT(scanner_.PartName() == "ORX");
      ReadRootAttributes();
      if (scanner_.PartKind() == xkStartTag) ReadSections();
    }
  }

 private:
  bool AtStartOrEmptyTag() const {
    return scanner_.PartKind() == xkStartTag || scanner_.PartKind() == xkEmptyTag;
  }
  bool AtEndTag(const char* name) const {
    return scanner_.PartKind() == xkEndTag && scanner_.PartName() == name;
  }
  // The next part; the end of the document ends the reading.
  void NextPart() { QK_ASSERT(scanner_.Next()); }

  void ReadRootAttributes() {
    const TAttrList& attributes = scanner_.PartAttributes();
    for (int i = 0; i < attributes.Count(); ++i) {
      const std::string& name = attributes.NameAt(i);
      QK_ASSERT(name == "Language" || name == "Version");
      if (name == "Language" && !attributes.ValueAt(i).empty())
        settings_.Language = attributes.ValueAt(i);
    }
  }

  void ReadSections() {
    for (NextPart(); !AtEndTag("ORX"); NextPart())
      if (AtStartOrEmptyTag()) ReadSection(scanner_.PartName());
  }

  void ReadSection(const std::string& name) {
    const bool hasContent = scanner_.PartKind() == xkStartTag;
    if (name == "FileSearchMasks") {
      ReadListSection("FileSearchMasks", {"FileMask"}, {&settings_.FileSearchMasks});
    } else if (name == "Exceptions") {
      ReadListSection("Exceptions", {"FileMask", "DirectoryMask"},
                      {&settings_.Exceptions.FileMasks, &settings_.Exceptions.DirectoryMasks});
    } else if (name == "DeleteFiles") {
      ApplyFlags(TQKFlagSection::DeleteFiles, &TConfigReader::ApplyDeleteMode);
      if (hasContent) SkipToEndTag("DeleteFiles");
    } else if (name == "Browsers") {
      ApplyFlags(TQKFlagSection::Browsers);
      if (hasContent) ReadBrowserOptions();
    } else if (name == "AdditionalOptions") {
      ApplyFlags(TQKFlagSection::AdditionalOptions, &TConfigReader::ApplyAdditionalValue);
      if (hasContent) SkipToEndTag("AdditionalOptions");
    } else if (name == "Drives") {
      ReadDrives();
    } else if (name == "KeptApplicationCaches") {
      ReadListSection("KeptApplicationCaches", {"CacheMask"},
                      {&settings_.AdditionalOptions.ApplicationCacheKeepList});
    } else {
      QK_ASSERT(false);
    }
  }

  void ReadListSection(const char* section, const std::vector<const char*>& items,
                       const std::vector<TStringList*>& lists) {
    QK_ASSERT(scanner_.PartAttributes().Count() == 0);
    for (TStringList* list : lists) list->clear();
    if (scanner_.PartKind() == xkStartTag)
      ReadItems(section, items, [&](size_t item, const std::string& text) {
        lists[item]->push_back(text);
      });
  }

  void ReadDrives() {
    QK_ASSERT(scanner_.PartAttributes().Count() == 0);
    for (TQKDriveEntry& entry : settings_.Drives.Entries) entry.Ticked = 0;
    if (scanner_.PartKind() != xkStartTag) return;
    std::vector<std::string> roots;
    ReadItems("Drives", {"Drive"}, [&](size_t, const std::string& text) { roots.push_back(text); });
    for (TQKDriveEntry& entry : settings_.Drives.Entries)
      entry.Ticked = std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
        return SamePathText(entry.Letter, root);
      });
    settings_.Drives.Missing.clear();
    for (const std::string& root : roots)
      if (std::none_of(settings_.Drives.Entries.begin(), settings_.Drives.Entries.end(),
                       [&](const TQKDriveEntry& entry) { return SamePathText(entry.Letter, root); }))
        settings_.Drives.Missing.push_back(root);
  }

  // Reads the items of a list section up to its end tag. Text goes to the first open item.
  void ReadItems(const char* section, const std::vector<const char*>& items,
                 const TItemSink& take) {
    std::vector<bool> open(items.size(), false);
    for (NextPart(); !AtEndTag(section); NextPart()) {
      const auto named = std::find(items.begin(), items.end(), scanner_.PartName());
      const size_t item = static_cast<size_t>(named - items.begin());
      if (scanner_.PartKind() == xkStartTag) {
        QK_ASSERT(named != items.end());
        open[item] = true;
      } else if (scanner_.PartKind() == xkText) {
        const auto first = std::find(open.begin(), open.end(), true);
        QK_ASSERT(first != open.end());
        take(static_cast<size_t>(first - open.begin()), scanner_.PartText());
      } else if (scanner_.PartKind() == xkEndTag && named != items.end()) {
        QK_ASSERT(open[item]);
        open[item] = false;
      }
    }
  }

  // The attributes of DeleteFiles that are no flags: "MoveToRecycleBin" and "Shred", which
  // choose their mode when on. False for any other name.
  bool ApplyDeleteMode(const std::string& name, const std::string& value) {
    if (name != "MoveToRecycleBin" && name != "Shred") return false;
    const TQKDeleteMode mode = name == "Shred" ? dmShred : dmMoveToRecycleBin;
    TQKFlag chosen = settings_.DeleteFiles.Mode == mode;
    ApplyFlagValue(value, chosen);
    if (chosen) settings_.DeleteFiles.Mode = mode;
    return true;
  }

  void ReadBrowserOptions() {
    for (NextPart(); !AtEndTag("Browsers"); NextPart()) {
      if (!AtStartOrEmptyTag()) continue;
      QK_ASSERT(scanner_.PartName() == "Options");
      ApplyFlags(TQKFlagSection::BrowserOptions);
      if (scanner_.PartKind() == xkStartTag) SkipToEndTag("Options");
    }
  }

  // Passes over the parts up to the end tag `name`; any start or empty-element tag on the
  // way ends the reading.
  void SkipToEndTag(const char* name) {
    for (NextPart(); !AtEndTag(name); NextPart()) QK_ASSERT(!AtStartOrEmptyTag());
  }

  // The attributes of AdditionalOptions that are no flags: "TemporaryMinimumAge", hours as a
  // number from 0 up (any other value keeps the setting). False for any other name.
  bool ApplyAdditionalValue(const std::string& name, const std::string& value) {
    if (name != "TemporaryMinimumAge") return false;
    int32_t hours = 0;
    if (ParseFlagNumber(value, hours) && hours >= 0)
      settings_.AdditionalOptions.TemporaryMinimumAge = static_cast<uint32_t>(hours);
    return true;
  }

  // Applies every attribute of the part to the flag of its name in `section`, or with
  // `other` when that takes it; any other name ends the reading.
  void ApplyFlags(TQKFlagSection section,
                  bool (TConfigReader::*other)(const std::string&, const std::string&) = nullptr) {
    const TAttrList& attributes = scanner_.PartAttributes();
    for (int i = 0; i < attributes.Count(); ++i) {
      if (other && (this->*other)(attributes.NameAt(i), attributes.ValueAt(i))) continue;
      const auto flag = std::find_if(
          FlagSettings().begin(), FlagSettings().end(), [&](const TQKFlagSetting& setting) {
            return setting.section == section && attributes.NameAt(i) == setting.name;
          });
      QK_ASSERT(flag != FlagSettings().end());
      ApplyFlagValue(attributes.ValueAt(i), flag->flagIn(settings_));
    }
  }

  TXmlParser& scanner_;
  TQKRecordConfig& settings_;
};

}  // namespace

void LoadConfigFile(const std::string& fileName, TQKRecordConfig& settings) {
  try {
    TConfigScanner scanner;
    if (!scanner.OpenFile(fileName)) return;
    TConfigReader(scanner, settings).ReadDocument();
  } catch (...) {
    // The reading ends here; what was applied stays.
  }
}
