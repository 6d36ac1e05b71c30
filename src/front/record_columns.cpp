#include "front/record_columns.h"

#include <algorithm>
#include <atomic>
#include <string>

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

bool TQKRecordFilter::Accepts(const TQKRecordFile& record) const {
  if (Group >= 0 && GroupKeyOf(record) != Group) return false;
  const auto sameLetter = [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
  };
  const std::string path = record.Path();
  return Text.empty() ||
         std::search(path.begin(), path.end(), Text.begin(), Text.end(), sameLetter) != path.end();
}
