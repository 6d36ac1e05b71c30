#include "app/cli/run_output.h"

#include <cmath>
#include <string>

#include "app/cli/json_text.h"
#include "app/cli/text_field.h"

namespace {

// Display texts in English until the helper services provide the translated ones.
const char* const kGroupTexts[kGroupCount] = {
    "Search masks",        "IE/Cookies",      "IE/Cache",          "IE/History",
    "Firefox/Cookies",     "Firefox/Cache",   "Firefox/History",   "Opera/Cookies",
    "Opera/Cache",         "Opera/History",   "Safari/Cookies",    "Safari/Cache",
    "Safari/History",      "Chrome/Cookies",  "Chrome/Cache",      "Chrome/History",
    "Temporary directory", "Recently used documents", "Recycle Bin", "Old Update files",
    "System log"};

std::string GroupText(uint8_t group) { return group < kGroupCount ? kGroupTexts[group] : "?"; }
std::string KindText(uint8_t kind) { return kind == kKindDirectory ? "Directory" : "File"; }

// Megabytes rounded to hundredths (an exact half rounds to even on the binary value of
// 0.01), in the shortest form.
std::string SizeInMB(int64_t bytes) {
  const double hundredth = 0.01;
  const double rounded = std::nearbyint(double(bytes) / 1024 / 1024 / hundredth) * hundredth;
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", rounded);
  return text;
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
    std::fprintf(out, "%s\t%s\t%lld\t%s\n", GroupText(r.Group).c_str(), KindText(r.Kind).c_str(),
                 static_cast<long long>(r.Size), EscapeField(r.Path).c_str());
  }
}

void WriteSummaryLine(FILE* out, const char* label, const RecordTotals& totals) {
  std::fprintf(out, "%s: %d entries, %s MB\n", label, totals.count,
               SizeInMB(totals.size).c_str());
}

void WriteJsonDocument(FILE* out, const TQKFileList& list, bool withDeletion) {
  std::fputs("{\"records\": [", out);
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& r = list.Items(i);
    std::fprintf(out,
                 "%s\n  {\"path\": %s, \"kind\": %d, \"group\": %d, \"groupText\": %s, "
                 "\"size\": %lld, \"ticked\": %s, \"deleted\": %s}",
                 i == 0 ? "" : ",", JsonString(r.Path).c_str(), r.Kind, r.Group,
                 JsonString(GroupText(r.Group)).c_str(), static_cast<long long>(r.Size),
                 r.Ticked ? "true" : "false", r.Deleted ? "true" : "false");
  }
  const RecordTotals all = TotalsOf(list, RecordSelection::All);
  std::fprintf(out, "%s], \"count\": %d, \"totalSize\": %lld", list.Count() ? "\n" : "",
               all.count, static_cast<long long>(all.size));
  if (withDeletion) {
    const RecordTotals deleted = TotalsOf(list, RecordSelection::Deleted);
    std::fprintf(out, ", \"deletedCount\": %d, \"deletedSize\": %lld", deleted.count,
                 static_cast<long long>(deleted.size));
  }
  std::fputs("}\n", out);
}
