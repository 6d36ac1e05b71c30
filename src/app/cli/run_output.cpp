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

bool Selected(const TQKRecordFile& record, RecordSelection which) {
  switch (which) {
    case RecordSelection::All: return true;
    case RecordSelection::Deleted: return record.Deleted;
    case RecordSelection::NotDeleted: return record.Ticked && !record.Deleted;
  }
  return false;
}

}  // namespace

RecordTotals TotalsOf(const TQKFileList& list, RecordSelection which) {
  RecordTotals totals;
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& record = list.Items(i);
    if (!Selected(record, which)) continue;
    ++totals.count;
    totals.size += record.Size;
  }
  return totals;
}

void WriteRecordLines(FILE* out, const TQKFileList& list, RecordSelection which) {
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    if (!Selected(r, which)) continue;
    std::fprintf(out, "%s\t%s\t%lld\t%s\n", Texts().GroupText(r.Group).c_str(),
                 Texts().RecordKindText(r).c_str(), static_cast<long long>(r.Size),
                 EscapeField(r.Path).c_str());
  }
}

void WriteSummaryLine(FILE* out, const char* label, const RecordTotals& totals) {
  std::fprintf(out, "%s: %d entries, %s %s\n", label, totals.count,
               Texts().SizeInMB(totals.size).c_str(), TranslateText("MB").c_str());
}

void WriteJsonDocument(FILE* out, const TQKFileList& list, bool withDeletion) {
  std::fputs("{\"records\": [", out);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    std::fprintf(out,
                 "%s\n  {\"path\": %s, \"kind\": %d, \"group\": %d, \"groupText\": %s, "
                 "\"size\": %lld, \"ticked\": %s, \"deleted\": %s%s}",
                 i == 0 ? "" : ",", JsonString(r.Path).c_str(), r.Kind, r.Group,
                 JsonString(Texts().GroupText(r.Group)).c_str(), static_cast<long long>(r.Size),
                 r.Ticked ? "true" : "false", r.Deleted ? "true" : "false",
                 r.Action == acCleanInPlace ? ", \"action\": \"clean-in-place\"" : "");
  }
  const RecordTotals all = TotalsOf(list, RecordSelection::All);
  std::fprintf(out, "%s], \"count\": %d, \"totalSize\": %lld", list.Count() ? "\n" : "",
               all.count, static_cast<long long>(all.size));
  const std::vector<std::string>& running = list.RunningBrowsers();
  for (size_t i = 0; i < running.size(); ++i)
    std::fprintf(out, "%s%s", i ? ", " : ", \"runningBrowsers\": [",
                 JsonString(running[i]).c_str());
  if (!running.empty()) std::fputs("]", out);
  if (withDeletion) {
    const RecordTotals deleted = TotalsOf(list, RecordSelection::Deleted);
    std::fprintf(out, ", \"deletedCount\": %d, \"deletedSize\": %lld", deleted.count,
                 static_cast<long long>(deleted.size));
  }
  std::fputs("}\n", out);
}

void WriteRunningBrowsers(FILE* out, const TQKFileList& list) {
  for (const std::string& browser : list.RunningBrowsers())
    std::fprintf(out, "%s\n", Texts().RunningBrowserText(browser).c_str());
}

void WriteNotDeletedReasons(FILE* out, const TQKFileList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    const std::string reason = Texts().NotDeletedText(r);
    if (Selected(r, RecordSelection::NotDeleted) && !reason.empty())
      std::fprintf(out, "%s: %s\n", EscapeField(r.Path).c_str(), reason.c_str());
  }
}
