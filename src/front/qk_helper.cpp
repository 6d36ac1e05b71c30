/*
 * Turns records, groups and failure reasons into display texts in the current interface language,
 * orders list-view rows, writes sizes and reads the command line for the window programs.
 * BuildTexts fills the kind and group tables and takes the user's decimal separator. The lookups,
 * number comparisons and size texts read that state later, so a language or locale change shows
 * only after BuildTexts runs again. Reason and trash texts are instead translated on each call.
 */
#include "front/qk_helper.h"

#include <charconv>
#include <cmath>

#include "config/qk_config.h"
#include "front/desktop_junk_options.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"
#include "platform/desktop.h"
#include "platform/place_names.h"
#include "platform/contract_checks.h"
#include "platform/user_locale.h"

std::unique_ptr<TQKHelper> Helper;

namespace {

// BuildTexts gives each prefix three consecutive groups (Cookies, Cache, History) from grIECookies
// on, 15 slots in all, so this order must follow the group numbering.
constexpr const char* kBrowserPrefixes[] = {"IE/", "Firefox/", "Opera/", "Safari/", "Chrome/"};

// Compares up to the first NUL, byte by byte as unsigned codes, the way C strings compare.
int CompareTexts(const std::string& text1, const std::string& text2) {
  const char* a = text1.c_str();
  const char* b = text2.c_str();
  // The loop stops at text1's NUL or at the first differing byte; a shorter text2's NUL differs
  // from text1's byte, so neither pointer passes its end.
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  // For "ab" against "a" the pointers stop on 'b' and NUL, giving 98 - 0 = 98, so the longer text
  // sorts after.
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// Column 0 and any negative column give the caption. A column past the sub-items gives a static
// empty text, so the returned reference stays valid after the call.
const std::string& ColumnText(const TQKListItem& item, int column) {
  static const std::string empty;
  if (column <= 0) return item.Caption;
  const size_t index = static_cast<size_t>(column - 1);
  return index < item.SubItems.size() ? item.SubItems[index] : empty;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` read as a finite decimal number written with `separator`; false when it isn't one.
bool ReadNumber(const std::string& text, const std::string& separator, double& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  // One leading '+' is skipped because from_chars reads a '-' but not a '+'.
  if (begin < end && text[begin] == '+') ++begin;
  std::string plain;
  for (size_t i = begin; i < end;) {
    // A separator of several bytes becomes one '.': with "," the text "1,5" reads 1.5. When the
    // separator is itself ".", this branch takes the point first and the refusal below never
    // fires.
    if (text.compare(i, separator.size(), separator) == 0) {
      plain += '.';
      i += separator.size();
    } else if (text[i] == '.') {
      return false;  // a point where the user writes another separator
    } else {
      plain += text[i++];
    }
  }
  const char* last = plain.data() + plain.size();
  // from_chars reads the general format, so exponents such as "1e3" pass. Any byte it leaves
  // unread, such as a thousands separator, makes `stop` fall short of `last`.
  const auto [stop, error] = std::from_chars(plain.data(), last, value);
  return !plain.empty() && error == std::errc() && stop == last && std::isfinite(value);
}

// `value` rounded to hundredths (divided by the double 0.01, rounded half to even, multiplied
// back), in the shortest form with at most 15 significant digits.
std::string HundredthsText(double value, const std::string& separator) {
  const double hundredth = 0.01;
  // For 128 bytes, 0.125 / 0.01 rounds to 12 and gives 0.12. A small negative value rounds to
  // -0.0, which adding 0.0 turns into 0.
  const double rounded = std::nearbyint(value / hundredth) * hundredth + 0.0;  // no "-0"
  char buffer[64];
  // General format with precision 15 drops trailing zeros and switches to an exponent for very
  // large or small values; 64 bytes hold any such text.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::general, 15);
  std::string text;
  for (const char* c = buffer; c != result.ptr; ++c) {
    if (*c == '.') {
      text += separator;
    } else {
      text += *c;
    }
  }
  return text;
}

}  // namespace

TQKHelper::TQKHelper() { BuildTexts(); }

void TQKHelper::BuildTexts() {
  FKindTexts[kKindFile] = TranslateText("File");
  FKindTexts[kKindDirectory] = TranslateText("Directory");
  FGroupTexts[grSearchMasks] = TranslateText("Search masks");
  const std::string kinds[] = {TranslateText("Cookies"), TranslateText("Cache"),
                               TranslateText("History")};
  int group = grIECookies;
  for (const char* prefix : kBrowserPrefixes) {
    for (const std::string& kind : kinds) FGroupTexts[group++] = prefix + kind;
  }
  FGroupTexts[grTemporaryDirectory] = TranslateText("Temporary directory");
  FGroupTexts[grRecentDocuments] = TranslateText("Recently used documents");
  FGroupTexts[grRecycleBin] = TranslateText(TrashPlaceName());
  FGroupTexts[grOldUpdateFiles] = TranslateText("Old Update files");
  FGroupTexts[grSystemLog] = TranslateText(SystemLogPlaceName());
  for (const TQKDesktopJunkOption& option : kDesktopJunkOptions)
    FGroupTexts[option.group] = TranslateText(option.caption);
  // Sizes and CompareNumbers both use this separator, so CompareNumbers reads the texts SizeInKB
  // writes.
  FDecimalSeparator = UserDecimalSeparator();
}

std::string TQKHelper::KindText(uint8_t kind) const {
  QK_ASSERT(kind < FKindTexts.size());
  return FKindTexts[kind];
}

std::string TQKHelper::GroupText(uint8_t group) const {
  QK_ASSERT(group < FGroupTexts.size());
  return FGroupTexts[group];
}

std::string TQKHelper::RecordKindText(const TQKRecordFile& record) const {
  if (record.Action == acCleanInPlace) return TranslateText("history entries removed");
  return KindText(record.Kind);
}

namespace {

// "/mnt/d/.Trash-0 is a link": what is wrong with the refused trash folder.
std::string UnsafeTrashText(const TQKNotDeletedDetail& detail) {
  const char* format = "%s is not a folder";
  switch (detail.why) {
    case UnsafeTrash::IsLink: format = "%s is a link"; break;
    case UnsafeTrash::OtherOwner: format = "%s belongs to another user"; break;
    case UnsafeTrash::NotSticky: format = "%s is not sticky"; break;
    case UnsafeTrash::OpenToOthers: format = "%s is writable by other users"; break;
    case UnsafeTrash::NotAFolder: break;
  }
  // The format is translated before the folder is filled in, so the path itself never goes through
  // the catalog.
  return FillFormat(TranslateText(format), {detail.folder});
}

// Returns English keys that the caller translates. A new reason needs its text both here and in
// kReasonTexts, or the catalogs miss it.
const char* ReasonText(uint8_t reason) {
  switch (reason) {
    case ndNone: return "not reached";
    case ndInUse: return "in use";
    case ndPermissionDenied: return "permission denied";
    case ndReadOnlyFileSystem: return "read-only file system";
    case ndChanged: return "changed since the search";
    case ndRefusedByRule: return "refused by a rule";
    case ndNotEmpty: return "not empty: holds entries that were not taken";
    case ndNoSafeTrash: return "no safe trash on this drive";
    case ndPathTooLong: return "path too long for the recycle bin";
    case ndLeftInPlace: return "still in its place after the move to the trash";
    case ndSqliteUnavailable: return "SQLite not available";
    case ndDamaged: return "damaged or in a form this program does not know: left as it is";
    case ndHelperEnded: return "the administrator helper ended before it";
    default: return "failed";
  }
}

// The texts above, for the catalogs.
[[maybe_unused]] constexpr const char* kReasonTexts[] = {
    GG_TEXT_NOOP("not reached"), GG_TEXT_NOOP("in use"), GG_TEXT_NOOP("permission denied"),
    GG_TEXT_NOOP("read-only file system"), GG_TEXT_NOOP("changed since the search"),
    GG_TEXT_NOOP("refused by a rule"),
    GG_TEXT_NOOP("not empty: holds entries that were not taken"),
    GG_TEXT_NOOP("no safe trash on this drive"), GG_TEXT_NOOP("path too long for the recycle bin"),
    GG_TEXT_NOOP("still in its place after the move to the trash"),
    GG_TEXT_NOOP("SQLite not available"),
    GG_TEXT_NOOP("damaged or in a form this program does not know: left as it is"),
    GG_TEXT_NOOP("failed"),
    GG_TEXT_NOOP("the administrator helper ended before it"),
    GG_TEXT_NOOP("%s is not a folder"), GG_TEXT_NOOP("%s is a link"),
    GG_TEXT_NOOP("%s belongs to another user"), GG_TEXT_NOOP("%s is not sticky"),
    GG_TEXT_NOOP("%s is writable by other users")};

}  // namespace

std::string TQKHelper::NotDeletedText(const TQKRecordFile& record,
                                      const TQKNotDeletedDetail* detail) const {
  if (record.Action == acCleanInPlace && record.NotDeleted == ndInUse)
    return TranslateText("in use: close the browser first");
  std::string text = TranslateText(ReasonText(record.NotDeleted));
  // `detail` counts only for the no-safe-trash reason. For any other reason, or when it is null,
  // the text is the reason alone.
  if (detail != nullptr && record.NotDeleted == ndNoSafeTrash)
    text += ": " + UnsafeTrashText(*detail);
  return text;
}

std::string TQKHelper::RunningBrowserText(const std::string& browser) const {
  return FillFormat(TranslateText("%s is running: close it to clean its data"), {browser});
}

int TQKHelper::CompareItems(const TQKListItem& item1, const TQKListItem& item2, bool descending,
                            int mode, int column) const {
  int result;
  if (mode == 0) {
    result = CompareTexts(ColumnText(item1, column), ColumnText(item2, column));
  } else if (mode == 1) {
    result = CompareNumbers(ColumnText(item1, column), ColumnText(item2, column));
  } else {
    result = CompareTicks(item1.Checked, item2.Checked);
  }
  return descending ? -result : result;
}

int TQKHelper::CompareNumbers(const std::string& text1, const std::string& text2) const {
  double number1 = 0, number2 = 0;
  // A text that fails to read counts as 0, so "abc" equals "0" and sorts above negative numbers.
  if (!ReadNumber(text1, FDecimalSeparator, number1)) number1 = 0;
  if (!ReadNumber(text2, FDecimalSeparator, number2)) number2 = 0;
  return number1 > number2 ? 1 : number1 < number2 ? -1 : 0;
}

int TQKHelper::CompareTicks(bool ticked1, bool ticked2) {
  if (ticked1 == ticked2) return 0;
  return ticked1 ? -1 : 1;
}

std::string TQKHelper::SizeInKB(int64_t bytes) const {
  return HundredthsText(static_cast<double>(bytes) / 1024, FDecimalSeparator);
}

std::string TQKHelper::SizeInMB(int64_t bytes) const {
  return HundredthsText(static_cast<double>(bytes) / 1024 / 1024, FDecimalSeparator);
}

bool TQKHelper::ShowProperties(const std::string& path) const { return ShowItemProperties(path); }

TQKCommandLine TQKHelper::ParseCommandLine(const std::vector<std::string>& arguments) const {
  TQKCommandLine result;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // A "/f" followed by "/autorun" takes "/autorun" as the path, since the next argument is taken
    // as it stands.
    if (arguments[i] == "/f") {
      // The pre-increment consumes the path so the loop does not read it as an argument. A "/f"
      // that ends the list leaves an empty path.
      result.ConfigPath = i + 1 < arguments.size() ? arguments[++i] : std::string();
    } else if (arguments[i] == "/autorun") {
      result.Autorun = true;
    } else {
      throw ECommandLineError(FillFormat(
          TranslateText("Unknown command-line argument \"%s\". The program accepts only \"/f\" "
                        "followed by the path of a configuration file, and \"/autorun\"."),
          {arguments[i]}));
    }
  }
  // An empty path, whether from a final "/f" or from an empty argument after it, also falls back
  // to the default.
  if (result.ConfigPath.empty()) result.ConfigPath = DefaultConfigFileName();
  return result;
}

int FitScrollWidth(int textWidth, int scrollWidth) {
  // With textWidth 200, a scroll width of 185 is below 190 and becomes 210, while 195 stays 195.
  return scrollWidth < textWidth - 10 ? textWidth + 10 : scrollWidth;
}

std::string DriveCaption(const std::string& label, DriveKind kind, const std::string& root) {
  std::string name = label;
  if (name.empty()) {
    // Any kind other than Removable and Remote shows as "Local disk". A non-empty label is shown
    // untranslated.
    name = kind == DriveKind::Removable ? TranslateText("Removable disk")
           : kind == DriveKind::Remote  ? TranslateText("Network drive")
                                        : TranslateText("Local disk");
  }
  return name + " (" + root + ")";
}
