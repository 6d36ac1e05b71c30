#include "front/record_columns.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

#include "front/group_summary.h"
#include "front/qk_helper.h"
#include "front/record_sort.h"
#include "i18n/fill_format.h"
#include "i18n/gnugettext.h"

std::string GroupCellText(uint8_t group, bool admin) {
  const std::string name = Helper->GroupText(group);
  return admin ? FillFormat(TranslateText("%s (administrator)"), {name}) : name;
}

std::string CellText(const TQKRecordFile& record, TQKColumn column) {
  switch (column) {
    case TQKColumn::Kind: return Helper->RecordKindText(record);
    case TQKColumn::Path: return record.Path();
    case TQKColumn::Group: return GroupCellText(record.Group, record.Admin);
    case TQKColumn::Size: return Helper->SizeInKB(record.Size);
    case TQKColumn::Tick: break;
  }
  return std::string();
}

void SortRecords(std::vector<int>& order, const TQKFileList& list, TQKColumn column,
                 bool descending) {
  static const std::atomic<bool> never(false);
  SortRecords(order, list, PlanSort(list, column, descending), never);
}

namespace {

// A function object rather than a function, so that the searches below inline it.
struct SameLetter {
  bool operator()(char a, char b) const { return Lower(a) == Lower(b); }
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
};

// Whether `text` occurs in the path `folder` + `name` (ASCII letters without regard to case),
// without joining the two: a filter tests every record, millions of them.
bool PathContains(std::string_view folder, std::string_view name, std::string_view text) {
  const auto in = [text](std::string_view piece) {
    return std::search(piece.begin(), piece.end(), text.begin(), text.end(), SameLetter()) !=
           piece.end();
  };
  if (in(folder) || in(name)) return true;
  // Across the two: the folder ends with the text's first `split` bytes, the name begins with
  // the rest.
  for (size_t split = 1; split < text.size(); ++split) {
    if (split > folder.size() || text.size() - split > name.size()) continue;
    if (std::equal(text.begin(), text.begin() + split, folder.end() - split, SameLetter()) &&
        std::equal(text.begin() + split, text.end(), name.begin(), SameLetter()))
      return true;
  }
  return false;
}

}  // namespace

bool TQKRecordFilter::Accepts(const TQKRecordFile& record) const {
  if (Group >= 0 && GroupKeyOf(record) != Group) return false;
  return Text.empty() || PathContains(record.Folder(), record.Name(), Text);
}
