// The options dialog's working copy: loading the controls from a settings record, storing
// them into the settings, and the buttons and radio buttons that act on them.
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "front/option_browsers.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/qk_check_list_box.h"
#include "ui/qk_frm_options.h"
#include "ui/qk_mask_list_box.h"

namespace {

void LoadMasks(TQKMaskListBox* listBox, const TStringList& masks) {
  listBox->clear();
  for (const std::string& mask : masks) listBox->InsertSorted(mask);
}

Qt::CheckState CheckStateOf(TQKFlag flag) { return flag != 0 ? Qt::Checked : Qt::Unchecked; }

}  // namespace

template <typename Record, typename VisitBox, typename VisitItem>
void TFrmOptions::ForEachFlag(Record& rec, VisitBox visitBox, VisitItem visitItem) const {
  visitBox(cbConformationDialog, rec.DeleteFiles.ConformationDialog);
  for (int row = 0; row < clbBrowsers->count(); ++row)
    visitItem(clbBrowsers->item(row), rec.Browsers.*kBrowserItems[row].setting);
  visitBox(cbCookies, rec.Browsers.Options.Cookies);
  visitBox(cbCache, rec.Browsers.Options.Cache);
  visitBox(cbHistory, rec.Browsers.Options.History);
  visitBox(cbFileSearchMasks, rec.AdditionalOptions.FileSearchMasks);
  visitBox(cbTemporaryDirectory, rec.AdditionalOptions.TemporaryDirectory);
  visitBox(cbRecentDocuments, rec.AdditionalOptions.RecentDocuments);
  visitBox(cbRecycleBin, rec.AdditionalOptions.RecycleBin);
  visitBox(cbOldUpdates, rec.AdditionalOptions.OldUpdateFiles);
  visitBox(cbSystemLog, rec.AdditionalOptions.SystemLog);
}

void TFrmOptions::LoadSettings(const TQKRecordConfig& rec) {
  LoadMasks(lbFileSearchMasks, rec.FileSearchMasks);
  LoadMasks(lbFileExceptions, rec.Exceptions.FileMasks);
  LoadMasks(lbDirectoryExceptions, rec.Exceptions.DirectoryMasks);
  switch (rec.DeleteFiles.Mode) {
    case dmMoveToRecycleBin:
      rbtnMoveToRecycleBin->setChecked(true);
      break;
    case dmShred:
      rbtnShred->setChecked(true);
      break;
    default:
      rbtnRemove->setChecked(true);
      break;
  }
  seTemporaryMinimumAge->setValue(
      static_cast<int>(std::min<uint32_t>(rec.AdditionalOptions.TemporaryMinimumAge,
                                          static_cast<uint32_t>(seTemporaryMinimumAge->maximum()))));
  ForEachFlag(
      rec, [](QCheckBox* box, TQKFlag flag) { box->setChecked(flag != 0); },
      [](QListWidgetItem* item, TQKFlag flag) { item->setCheckState(CheckStateOf(flag)); });
}

void TFrmOptions::StoreSettings() {
  TQKRecordConfig& settings = config_.Settings;
  settings.FileSearchMasks = lbFileSearchMasks->Masks();
  settings.Exceptions.FileMasks = lbFileExceptions->Masks();
  settings.Exceptions.DirectoryMasks = lbDirectoryExceptions->Masks();
  settings.DeleteFiles.Mode = rbtnMoveToRecycleBin->isChecked() ? dmMoveToRecycleBin
                              : rbtnShred->isChecked()          ? dmShred
                                                                : dmRemove;
  settings.AdditionalOptions.TemporaryMinimumAge =
      static_cast<uint32_t>(seTemporaryMinimumAge->value());
  ForEachFlag(
      settings, [](QCheckBox* box, TQKFlag& flag) { flag = box->isChecked() ? 1 : 0; },
      [](QListWidgetItem* item, TQKFlag& flag) {
        flag = item->checkState() == Qt::Checked ? 1 : 0;
      });
}

// A browser that is not installed keeps its item, greyed out, with its tick; a screen reader
// hears it disabled, and its description says why.
void TFrmOptions::EnableInstalledBrowsers() {
  for (int row = 0; row < clbBrowsers->count(); ++row) {
    QListWidgetItem* item = clbBrowsers->item(row);
    const bool installed = config_.InstalledBrowsers.*kBrowserItems[row].installed;
    item->setFlags(installed ? item->flags() | Qt::ItemIsEnabled
                             : item->flags() & ~Qt::ItemIsEnabled);
    item->setData(Qt::AccessibleDescriptionRole,
                  installed ? QString() : TranslateQString("Not installed: cannot be ticked"));
  }
}

void TFrmOptions::bbtnOKClick() {
  StoreSettings();
  accept();
}

void TFrmOptions::btnDefaultClick() { LoadSettings(config_.Defaults); }

// "Recycle Bin" is greyed out exactly while found files go to the recycle bin; its tick
// stays what it is.
void TFrmOptions::rbtnRemoveClick() { cbRecycleBin->setEnabled(true); }
void TFrmOptions::rbtnMoveToRecycleBinClick() { cbRecycleBin->setEnabled(false); }
void TFrmOptions::rbtnShredClick() { cbRecycleBin->setEnabled(true); }
