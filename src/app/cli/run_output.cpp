#include "app/cli/run_output.h"

#include <string>

#include "app/cli/json_text.h"
#include "app/cli/text_field.h"
#include "i18n/gnugettext.h"
#include "system/qk_helper.h"

namespace {

// The display texts of records in the current language, built once, on the main thread.
const TQKHelper& Texts() {
  static const TQKHelper helper;
  return helper;
}

struct ReasonTexts {
  const char* text;  // for the text output
  const char* key;   // for JSON
};

ReasonTexts ReasonOf(const TQKRecordFile& record) {
  switch (record.NotDeleted) {
    case ndNone: return {"not reached", "notReached"};
    case ndInUse: return {"in use", "inUse"};
    case ndPermissionDenied: return {"permission denied", "permissionDenied"};
    case ndReadOnlyFileSystem: return {"read-only file system", "readOnlyFileSystem"};
    case ndChanged: return {"changed since the search", "changed"};
    case ndRefusedByRule: return {"refused by a rule", "refusedByRule"};
    default: return {"failed", "failed"};
  }
}

// The reason in the text output: the browser's own words for its database, else the plain one.
std::string ReasonText(const TQKRecordFile& record) {
  const std::string browser = Texts().NotDeletedText(record);
  return browser.empty() ? ReasonOf(record).text : browser;
}

}  // namespace

void WriteRecordLines(FILE* out, const TQKFileList& list, RecordSelection which) {
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (!IsSelected(r, which)) continue;
    std::fprintf(out, "%s\t%s\t%lld\t%s\n", Texts().GroupText(r.Group).c_str(),
                 Texts().RecordKindText(r).c_str(), static_cast<long long>(r.Size),
                 EscapeField(r.Path()).c_str());
  }
}

void WriteSummaryLine(FILE* out, const char* label, const TQKRecordTotals& totals) {
  std::fprintf(out, "%s: %d entries, %s %s\n", label, totals.count,
               Texts().SizeInMB(totals.size).c_str(), TranslateText("MB").c_str());
}

void WriteNotDeletedLines(FILE* out, const TQKFileList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (IsSelected(r, RecordSelection::NotDeleted))
      std::fprintf(out, "%s: %s\n", EscapeField(r.Path()).c_str(), ReasonText(r).c_str());
  }
}

void WriteNeedsAdminLine(FILE* out, const TQKFileList& list) {
  const TQKRecordTotals& left = list.NeedsAdmin();
  if (left.count > 0) WriteSummaryLine(out, "Needs administrator", left);
}

void WriteNotSearchedLine(FILE* out, int folders) {
  if (folders > 0) std::fprintf(out, "Not searched: %d folders\n", folders);
}

void WriteJsonDocument(FILE* out, const TQKFileList& list, bool withDeletion,
                       int notSearched) {
  std::fputs("{\"records\": [", out);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    std::fprintf(out,
                 "%s\n  {\"path\": %s, \"kind\": %d, \"group\": %d, \"groupText\": %s, "
                 "\"size\": %lld, \"ticked\": %s, \"deleted\": %s%s}",
                 i == 0 ? "" : ",", JsonString(r.Path()).c_str(), r.Kind, r.Group,
                 JsonString(Texts().GroupText(r.Group)).c_str(), static_cast<long long>(r.Size),
                 r.Ticked ? "true" : "false", r.Deleted ? "true" : "false",
                 r.Action == acCleanInPlace ? ", \"action\": \"clean-in-place\"" : "");
  }
  const TQKRecordTotals all = TotalsOf(list, RecordSelection::All);
  std::fprintf(out, "%s], \"count\": %d, \"totalSize\": %lld", list.Count() ? "\n" : "",
               all.count, static_cast<long long>(all.size));
  const std::vector<std::string>& running = list.RunningBrowsers();
  for (size_t i = 0; i < running.size(); ++i)
    std::fprintf(out, "%s%s", i ? ", " : ", \"runningBrowsers\": [",
                 JsonString(running[i]).c_str());
  if (!running.empty()) std::fputs("]", out);
  const TQKRecordTotals& left = list.NeedsAdmin();
  if (left.count > 0)
    std::fprintf(out, ", \"needsAdmin\": {\"count\": %d, \"size\": %lld}", left.count,
                 static_cast<long long>(left.size));
  if (notSearched > 0) std::fprintf(out, ", \"notSearched\": %d", notSearched);
  if (withDeletion) {
    const TQKRecordTotals deleted = TotalsOf(list, RecordSelection::Deleted);
    std::fprintf(out, ", \"deletedCount\": %d, \"deletedSize\": %lld, \"notDeleted\": [",
                 deleted.count, static_cast<long long>(deleted.size));
    const char* separator = "";
    for (int i = 0; i < list.Count(); ++i) {
      const TQKRecordFile& r = list.Items(i);
      if (!IsSelected(r, RecordSelection::NotDeleted)) continue;
      std::fprintf(out, "%s\n  {\"path\": %s, \"reason\": \"%s\"}", separator,
                   JsonString(r.Path()).c_str(), ReasonOf(r).key);
      separator = ",";
    }
    std::fputs(*separator ? "\n]" : "]", out);
  }
  std::fputs("}\n", out);
}

void WriteRunningBrowsers(FILE* out, const TQKFileList& list) {
  for (const std::string& browser : list.RunningBrowsers())
    std::fprintf(out, "%s\n", Texts().RunningBrowserText(browser).c_str());
}
