/*
 * Writes a run's records for the command-line program, either as tab-separated lines or as one
 * JSON document. Records come folder by folder, and neighbours mostly share group, kind and ticks,
 * so two small caches save work: PathEscaper escapes a folder once for a run of records, and
 * RecordTexts rebuilds the fixed text around the size only when the shown attributes change.
 * Translated texts come from one TQKHelper and one RepeatedTexts table, each built on first use
 * and kept for the rest of the process.
 */
#include "app/cli/run_output.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "app/cli/json_text.h"
#include "app/cli/text_field.h"
#include "front/qk_helper.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

namespace {

// The display texts of records in the current language, built once, on the main thread.
const TQKHelper& Texts() {
  // Built by the first call; every later call returns the same object.
  static const TQKHelper helper;
  return helper;
}

// The texts that the records repeat, built once rather than for every record: the language
// does not change while the program writes.
struct RepeatedTexts {
  std::array<std::string, kGroupCount> groups;
  // Kept already quoted and escaped, so each record's groupText is a single append.
  std::array<std::string, kGroupCount> jsonGroups;  // as JSON strings
  std::array<std::string, 2> kinds;                 // file, directory
  std::string cleanedInPlace;                       // the kind text of such a record

  RepeatedTexts() {
    for (int g = 0; g < kGroupCount; ++g) {
      groups[g] = Texts().GroupText(static_cast<uint8_t>(g));
      jsonGroups[g] = JsonString(groups[g]);
    }
    // `kinds` has two slots and is indexed by the kind value; KindOf masks the kind with & 1 so
    // that any value lands in one of them.
    for (uint8_t kind : {kKindFile, kKindDirectory}) kinds[kind] = Texts().KindText(kind);
    // A scratch record with only its Action set yields the kind text that RecordKindText gives
    // cleaned-in-place records.
    TQKRecordFile record;
    record.Action = acCleanInPlace;
    cleanedInPlace = Texts().RecordKindText(record);
  }

  const std::string& KindOf(const TQKRecordFile& record) const {
    // A clean-in-place action overrides the record's Kind.
    return record.Action == acCleanInPlace ? cleanedInPlace : kinds[record.Kind & 1];
  }
};

const RepeatedTexts& Repeated() {
  static const RepeatedTexts texts;
  return texts;
}

// The reason of a record that stayed, for JSON.
const char* ReasonKey(const TQKRecordFile& record) {
  switch (record.NotDeleted) {
    // A record that stayed without a recorded reason was never reached; any reason not listed here
    // is reported as "failed".
    case ndNone: return "notReached";
    case ndInUse: return "inUse";
    case ndPermissionDenied: return "permissionDenied";
    case ndReadOnlyFileSystem: return "readOnlyFileSystem";
    case ndChanged: return "changed";
    case ndRefusedByRule: return "refusedByRule";
    case ndNotEmpty: return "notEmpty";
    case ndNoSafeTrash: return "noSafeTrash";
    case ndPathTooLong: return "pathTooLong";
    case ndLeftInPlace: return "leftInPlace";
    case ndSqliteUnavailable: return "sqliteUnavailable";
    case ndDamaged: return "damaged";
    case ndHelperEnded: return "helperEnded";
    default: return "failed";
  }
}

// What is wrong with a refused trash folder, for JSON.
const char* UnsafeTrashKey(UnsafeTrash why) {
  switch (why) {
    case UnsafeTrash::IsLink: return "link";
    case UnsafeTrash::OtherOwner: return "otherOwner";
    case UnsafeTrash::NotSticky: return "notSticky";
    case UnsafeTrash::OpenToOthers: return "writableByOthers";
    // Breaks to the return after the switch, which also covers a value outside the enumeration.
    case UnsafeTrash::NotAFolder: break;
  }
  return "notAFolder";
}

// Escapes the records' paths. Records come folder by folder and share their folder's stored
// text, so a folder is escaped once for all of its records in a row.
class PathEscaper {
 public:
  using Escape = void (*)(std::string& out, std::string_view text);
  explicit PathEscaper(Escape escape) : escape_(escape) {}

  void Write(TextOutput& out, const TQKRecordFile& record) {
    const std::string_view folder = record.Folder();
    // Compares pointer and length, not contents: records of one folder share its stored text, so
    // identity suffices, and another folder with equal text is just escaped again, never wrongly
    // reused.
    if (folder.data() != folder_.data() || folder.size() != folder_.size()) {
      folder_ = folder;
      escapedFolder_.clear();
      escape_(escapedFolder_, folder);
    }
    out << escapedFolder_;
    // The name is escaped straight into the output's buffer, after the cached folder text.
    escape_(out.Text(), record.Name());
  }

 private:
  Escape escape_;
  std::string_view folder_;
  std::string escapedFolder_;
};

const char* JsonBool(bool value) { return value ? "true" : "false"; }

// The texts of a record's line or object before and after its size, which a sweep's records
// in a row share: built again only when a record differs from the one before in what they
// show (its group, kind, action, ticks).
class RecordTexts {
 public:
  using Build = std::function<void(const TQKRecordFile& record, std::string& beforeSize,
                                   std::string& afterSize)>;
  explicit RecordTexts(Build build) : build_(std::move(build)) {}

  const RecordTexts& For(const TQKRecordFile& record) {
    // Ticked is bit 0, Deleted bit 1, then Kind, Group and Action each take a byte from bits 8, 16
    // and 24, and Admin starts at bit 32; for example Ticked 1, Kind 1, Group 3 and the rest 0
    // give 0x30101.
    const uint64_t key = uint64_t{record.Ticked} | uint64_t{record.Deleted} << 1 |
                         uint64_t{record.Kind} << 8 | uint64_t{record.Group} << 16 |
                         uint64_t{record.Action} << 24 | uint64_t{record.Admin} << 32;
    if (key != key_) {
      key_ = key;
      beforeSize_.clear();
      afterSize_.clear();
      build_(record, beforeSize_, afterSize_);
    }
    return *this;
  }
  const std::string& BeforeSize() const { return beforeSize_; }
  const std::string& AfterSize() const { return afterSize_; }

 private:
  Build build_;
  // All bits set, which differs from any key that a record with small field values gives, so the
  // first record builds its texts.
  uint64_t key_ = ~uint64_t{0};  // no record yet
  std::string beforeSize_;
  std::string afterSize_;
};

// "<group>\t<kind>\t" before the size, "\t" after it.
void BuildLineTexts(const TQKRecordFile& r, std::string& beforeSize, std::string& afterSize) {
  const RepeatedTexts& texts = Repeated();
  // `% kGroupCount` keeps a group outside the range inside the table.
  beforeSize.append(texts.groups[r.Group % kGroupCount]).append(1, '\t');
  beforeSize.append(texts.KindOf(r)).append(1, '\t');
  // Only a tab after the size; the path comes next.
  afterSize = "\t";
}

// What the deletion with `method` did to the record, for JSON.
const char* ResultKey(const TQKRecordFile& r, TQKDeleteMode method) {
  // The order of the checks matters: an unticked record is "notTicked" whatever else it shows, and
  // a ticked one that stayed is "notDeleted" before its action or method is looked at.
  if (!r.Ticked) return "notTicked";
  if (!r.Deleted) return "notDeleted";
  if (r.Action == acCleanInPlace) return "cleaned";
  if (method == dmMoveToRecycleBin) return "trashed";
  // A folder has no contents of its own to overwrite: it is removed when empty.
  if (method == dmShred && r.Kind != kKindDirectory) return "shredded";
  return "deleted";
}

// A record's JSON fields after its path up to the size, and those after the size; with a
// deletion, the record's result.
RecordTexts::Build JsonTextsBuilder(std::optional<TQKDeleteMode> deletion) {
  // `deletion` is captured by value, because the builder outlives this call inside RecordTexts.
  return [deletion](const TQKRecordFile& r, std::string& beforeSize, std::string& afterSize) {
    // Begins by closing the path string that the caller opened after "path": and ends right before
    // the size number.
    beforeSize.append("\", \"kind\": ").append(std::to_string(r.Kind));
    beforeSize.append(", \"group\": ").append(std::to_string(r.Group));
    beforeSize.append(", \"groupText\": ").append(Repeated().jsonGroups[r.Group % kGroupCount]);
    beforeSize.append(", \"size\": ");
    afterSize.append(", \"ticked\": ").append(JsonBool(r.Ticked));
    afterSize.append(", \"deleted\": ").append(JsonBool(r.Deleted));
    if (deletion)
      afterSize.append(", \"result\": \"").append(ResultKey(r, *deletion)).append(1, '"');
    // Written only when true, so a reader must take an absent "action" or "admin" as the default.
    if (r.Action == acCleanInPlace) afterSize.append(", \"action\": \"clean-in-place\"");
    if (r.Admin) afterSize.append(", \"admin\": true");
    // Closes the record's object; the caller writes the separator before the next record.
    afterSize.append(1, '}');
  };
}

// The JSON name of the delete method.
const char* MethodKey(TQKDeleteMode method) {
  switch (method) {
    case dmMoveToRecycleBin: return "trash";
    case dmShred: return "shred";
    default: return "remove";
  }
}

// The text output's caption of what the delete method did.
const char* MethodCaption(TQKDeleteMode method) {
  switch (method) {
    case dmMoveToRecycleBin: return GG_TEXT_NOOP("Moved to the Trash");
    case dmShred: return GG_TEXT_NOOP("Overwritten and removed");
    default: return GG_TEXT_NOOP("Deleted");
  }
}

}  // namespace

TQKRecordTotals WriteRecordLines(TextOutput& out, const TQKFileList& list,
                                 RecordSelection which) {
  TQKRecordTotals totals;
  // The same caches as in WriteJsonDocument, here with the line builder and the field escape of
  // the text output.
  RecordTexts texts(BuildLineTexts);
  PathEscaper paths(AppendEscapedField);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (!IsSelected(r, which)) continue;
    // Only selected records count toward the totals returned, which feed the summary line.
    ++totals.count;
    totals.size += r.Size;
    texts.For(r);
    // Gives "<group>\t<kind>\t<size>\t" ahead of the path.
    out << texts.BeforeSize() << r.Size << texts.AfterSize();
    paths.Write(out, r);
    out << '\n';
    out.EndItem();
  }
  return totals;
}

void WriteSummaryLine(TextOutput& out, const char* label, const TQKRecordTotals& totals) {
  out << TranslateText(label) << ": "
      << FillFormat(TranslatePlural("%d entry", "%d entries", totals.count),
                    {std::to_string(totals.count)})
      << ", " << Texts().SizeInMB(totals.size) << ' ' << TranslateText("MB") << '\n';
}

void WriteDeletionSummary(TextOutput& out, const TQKFileList& list, TQKDeleteMode method) {
  TQKRecordTotals taken, cleaned;
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (!r.Deleted) continue;
    // Deleted records are split: cleaned-in-place ones get a line of their own after the method's
    // line.
    TQKRecordTotals& totals = r.Action == acCleanInPlace ? cleaned : taken;
    ++totals.count;
    totals.size += r.Size;
  }
  WriteSummaryLine(out, MethodCaption(method), taken);
  if (cleaned.count > 0) WriteSummaryLine(out, GG_TEXT_NOOP("Cleaned in place"), cleaned);
}

void WriteNotDeletedLines(TextOutput& out, const TQKFileList& list) {
  PathEscaper paths(AppendEscapedField);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (!IsSelected(r, RecordSelection::NotDeleted)) continue;
    paths.Write(out, r);
    out << ": ";
    AppendEscapedField(out.Text(), Texts().NotDeletedText(r, list.NotDeletedDetail(i)));
    out << '\n';
    out.EndItem();
  }
}

void WriteNeedsAdminLine(TextOutput& out, const TQKFileList& list) {
  const TQKRecordTotals& left = list.NeedsAdmin();
  if (left.count > 0) WriteSummaryLine(out, GG_TEXT_NOOP("Needs administrator"), left);
}

void WriteAdminPartLine(TextOutput& out, const SearchReport& search) {
  if (!search.adminText.empty()) out << search.adminText << '\n';
}

void WriteNotSearchedLine(TextOutput& out, const std::vector<std::string>& folders) {
  if (folders.empty()) return;
  out << TranslateText("Not searched") << ": "
      << FillFormat(TranslatePlural("%d folder", "%d folders", folders.size()),
                    {std::to_string(folders.size())})
      << '\n';
  // With 25 folders, for example, 20 are listed and then "and 5 more" follows.
  const size_t listed = std::min(folders.size(), kNotSearchedListed);
  for (size_t i = 0; i < listed; ++i) {
    out << "  " << EscapeField(folders[i]) << '\n';
    out.EndItem();
  }
  if (folders.size() > listed)
    out << "  "
        << FillFormat(TranslateText("and %d more"), {std::to_string(folders.size() - listed)})
        << '\n';
}

namespace {

// The record's path as a JSON string, with `paths` made for JSON.
void WriteJsonPath(TextOutput& out, PathEscaper& paths, const TQKRecordFile& r) {
  out << '"';
  paths.Write(out, r);
  out << '"';
}

void WriteJsonNotDeleted(TextOutput& out, const TQKFileList& list) {
  // Counts the deleted records over the whole list, apart from the not-deleted entries written
  // below.
  const TQKRecordTotals deleted = TotalsOf(list, RecordSelection::Deleted);
  out << ", \"deletedCount\": " << deleted.count << ", \"deletedSize\": " << deleted.size
      << ", \"notDeleted\": [";
  // Empty until the first entry, then ","; its first character also tells at the end whether any
  // entry was written.
  const char* separator = "";
  PathEscaper paths(AppendJsonText);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (!IsSelected(r, RecordSelection::NotDeleted)) continue;
    out << separator << "\n  {\"path\": ";
    WriteJsonPath(out, paths, r);
    out << ", \"reason\": \"" << ReasonKey(r) << '"';
    // Present for a record refused over its trash folder, giving the folder and its problem.
    if (const TQKNotDeletedDetail* detail = list.NotDeletedDetail(i))
      out << ", \"trash\": " << JsonString(detail->folder) << ", \"trashProblem\": \""
          << UnsafeTrashKey(detail->why) << '"';
    out << '}';
    out.EndItem();
    separator = ",";
  }
  // A non-empty array closes on its own line; an empty one is just "[]".
  out << (*separator ? "\n]" : "]");
}

}  // namespace

void WriteJsonDocument(TextOutput& out, const TQKFileList& list,
                       std::optional<TQKDeleteMode> deletion, const SearchReport& search) {
  out << "{\"records\": [";
  TQKRecordTotals all;
  RecordTexts texts(JsonTextsBuilder(deletion));
  PathEscaper paths(AppendJsonText);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    // Every record counts here whatever its ticks, unlike WriteRecordLines, which counts only
    // those selected.
    ++all.count;
    all.size += r.Size;
    texts.For(r);
    // Opens the path string, which BeforeSize closes after the escaped path.
    out << (i > 0 ? ",\n  {\"path\": \"" : "\n  {\"path\": \"");
    paths.Write(out, r);
    out << texts.BeforeSize() << r.Size << texts.AfterSize();
    out.EndItem();
  }
  // A line break only after records, so an empty list gives "[]".
  out << (list.Count() ? "\n" : "") << "], \"count\": " << all.count
      << ", \"totalSize\": " << all.size;
  const std::vector<std::string>& running = list.RunningBrowsers();
  for (size_t i = 0; i < running.size(); ++i)
    out << (i ? ", " : ", \"runningBrowsers\": [") << JsonString(running[i]);
  if (!running.empty()) out << ']';
  // An empty outcome, as in a run without --admin, leaves the key out.
  if (!search.adminOutcome.empty())
    out << ", \"adminPart\": {\"outcome\": \"" << search.adminOutcome
        << "\", \"problem\": " << JsonString(search.adminText) << '}';
  const TQKRecordTotals& left = list.NeedsAdmin();
  if (left.count > 0)
    out << ", \"needsAdmin\": {\"count\": " << left.count << ", \"size\": " << left.size << '}';
  if (!search.notSearched.empty()) {
    out << ", \"notSearched\": {\"count\": " << static_cast<int64_t>(search.notSearched.size())
        << ", \"folders\": [";
    for (size_t i = 0; i < search.notSearched.size(); ++i) {
      out << (i ? ", " : "") << JsonString(search.notSearched[i]);
      out.EndItem();
    }
    out << "]}";
  }
  for (size_t i = 0; i < search.warnings.size(); ++i)
    out << (i ? ", " : ", \"warnings\": [") << JsonString(search.warnings[i]);
  if (!search.warnings.empty()) out << ']';
  // The fields only a deletion has: its method, the deleted totals and the records that stayed.
  if (deletion) {
    out << ", \"method\": \"" << MethodKey(*deletion) << '"';
    WriteJsonNotDeleted(out, list);
  }
  out << "}\n";
}

void WriteWarningLines(TextOutput& out, const std::vector<std::string>& warnings) {
  // The "Warning: " prefix is written as it is, not looked up in the catalog like the other
  // labels.
  for (const std::string& warning : warnings) out << "Warning: " << warning << '\n';
}

void WriteRunningBrowsers(TextOutput& out, const TQKFileList& list) {
  for (const std::string& browser : list.RunningBrowsers())
    out << Texts().RunningBrowserText(browser) << '\n';
}
