// The options dialog's working copy: loading the controls from a settings record, storing
// them into the settings, and the buttons and radio buttons that act on them.
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "config/flag_settings.h"
#include "front/option_browsers.h"
#include "i18n/qt/gnugettext_qt.h"
#include "ui/check_list_box.h"
#include "ui/qk_frm_options.h"
#include "ui/mask_list_box.h"

namespace {

// Clears the box first, so loading the defaults after a record replaces the masks instead of
// adding to them.
void LoadMasks(TQKMaskListBox* listBox, const TStringList& masks) {
  listBox->clear();
  for (const std::string& mask : masks) listBox->InsertSorted(mask);
}

// Any nonzero flag counts as ticked; for example, 2 gives Qt::Checked.
Qt::CheckState CheckStateOf(TQKFlag flag) { return flag != 0 ? Qt::Checked : Qt::Unchecked; }

}  // namespace

// Pairs each plain check box with the name of the flag setting it mirrors. LoadSettings and
// StoreSettings both walk this one list, so a box added here is loaded and stored alike. The
// cbDesktopJunk pairs come after the fixed ten.
std::vector<std::pair<QCheckBox*, const char*>> TFrmOptions::FlagBoxes() const {
  std::vector<std::pair<QCheckBox*, const char*>> boxes = {
          {cbConformationDialog, "DeleteFiles.ConformationDialog"},
          {cbCookies, "Browsers.Options.Cookies"},
          {cbCache, "Browsers.Options.Cache"},
          {cbHistory, "Browsers.Options.History"},
          {cbFileSearchMasks, "AdditionalOptions.FileSearchMasks"},
          {cbTemporaryDirectory, "AdditionalOptions.TemporaryDirectory"},
          {cbRecentDocuments, "AdditionalOptions.RecentDocuments"},
          {cbRecycleBin, "AdditionalOptions.RecycleBin"},
          {cbOldUpdates, "AdditionalOptions.OldUpdateFiles"},
          {cbSystemLog, "AdditionalOptions.SystemLog"}};
  boxes.insert(boxes.end(), cbDesktopJunk.begin(), cbDesktopJunk.end());
  return boxes;
}

void TFrmOptions::LoadSettings(const TQKRecordConfig& rec) {
  // The keep list has no control in this dialog; it is held here and written back unchanged by
  // StoreSettings.
  cacheKeepList_ = rec.AdditionalOptions.ApplicationCacheKeepList;
  LoadMasks(lbFileSearchMasks, rec.FileSearchMasks);
  LoadMasks(lbFileExceptions, rec.Exceptions.FileMasks);
  LoadMasks(lbDirectoryExceptions, rec.Exceptions.DirectoryMasks);
  // Any mode other than these two, dmRemove included, selects Remove.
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
  // The value is clamped to the spin box's maximum before the cast to int, so a large stored age
  // shows as that maximum instead of wrapping to a negative number. For example, with a maximum of
  // 365, a stored 1000 shows 365, and StoreSettings then writes back 365.
  seTemporaryMinimumAge->setValue(
      static_cast<int>(std::min<uint32_t>(rec.AdditionalOptions.TemporaryMinimumAge,
                                          static_cast<uint32_t>(seTemporaryMinimumAge->maximum()))));
  // Row i stands for kBrowserItems[i], so the list must not have more rows than kBrowserItems has
  // entries, and the two must be in the same order.
  for (int row = 0; row < clbBrowsers->count(); ++row)
    clbBrowsers->item(row)->setCheckState(
        CheckStateOf(FlagSettingNamed(kBrowserItems[row].setting).flagOf(rec)));
  for (const auto& [box, setting] : FlagBoxes())
    box->setChecked(FlagSettingNamed(setting).flagOf(rec) != 0);
}

// Writes the controls into config_.Settings in place, the reverse of LoadSettings.
void TFrmOptions::StoreSettings() {
  TQKRecordConfig& settings = config_.Settings;
  settings.FileSearchMasks = lbFileSearchMasks->Masks();
  settings.Exceptions.FileMasks = lbFileExceptions->Masks();
  settings.Exceptions.DirectoryMasks = lbDirectoryExceptions->Masks();
  // Remove is stored whenever neither of the other two buttons is checked.
  settings.DeleteFiles.Mode = rbtnMoveToRecycleBin->isChecked() ? dmMoveToRecycleBin
                              : rbtnShred->isChecked()          ? dmShred
                                                                : dmRemove;
  settings.AdditionalOptions.TemporaryMinimumAge =
      static_cast<uint32_t>(seTemporaryMinimumAge->value());
  // Only Qt::Checked stores 1; unticked and partially checked items both store 0.
  for (int row = 0; row < clbBrowsers->count(); ++row)
    FlagSettingNamed(kBrowserItems[row].setting).flagIn(settings) =
        clbBrowsers->item(row)->checkState() == Qt::Checked ? 1 : 0;
  for (const auto& [box, setting] : FlagBoxes())
    FlagSettingNamed(setting).flagIn(settings) = box->isChecked() ? 1 : 0;
  settings.AdditionalOptions.ApplicationCacheKeepList = cacheKeepList_;
}

// A browser that is not installed keeps its item, greyed out, with its tick; a screen reader
// hears it disabled, and its description says why.
void TFrmOptions::EnableInstalledBrowsers() {
  for (int row = 0; row < clbBrowsers->count(); ++row) {
    QListWidgetItem* item = clbBrowsers->item(row);
    const bool installed = IsInstalled(kBrowserItems[row], config_.InstalledBrowsers);
    // Only the enabled flag changes and the check state stays, so StoreSettings still writes a
    // disabled browser's tick.
    item->setFlags(installed ? item->flags() | Qt::ItemIsEnabled
                             : item->flags() & ~Qt::ItemIsEnabled);
    // An installed browser gets an empty description, which clears an earlier "Not installed" text
    // when this runs again.
    item->setData(Qt::AccessibleDescriptionRole,
                  installed ? QString() : TranslateQString("Not installed: cannot be ticked"));
  }
}

void TFrmOptions::bbtnOKClick() {
  // The settings are stored before accept, so they hold the controls' values by the time the
  // dialog reports Accepted.
  StoreSettings();
  accept();
}

// Only the controls change; config_.Settings takes the defaults only if OK is pressed afterwards.
void TFrmOptions::btnDefaultClick() { LoadSettings(config_.Defaults); }

// "Recycle Bin" is greyed out exactly while found files go to the recycle bin; its tick
// stays what it is.
void TFrmOptions::rbtnRemoveClick() { cbRecycleBin->setEnabled(true); }
void TFrmOptions::rbtnMoveToRecycleBinClick() { cbRecycleBin->setEnabled(false); }
void TFrmOptions::rbtnShredClick() { cbRecycleBin->setEnabled(true); }
