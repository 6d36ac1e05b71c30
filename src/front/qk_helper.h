// Small services shared by the programs and their windows: display texts of record kinds
// and groups, list-view comparisons, size texts, drive captions, the file manager, the
// scroll-width rule of list boxes, the command line, and the mask-array operations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Masks.h"
#include "engine/qk_types.h"
#include "system/qk_paths.h"

// One row of a list view as the comparisons see it.
struct TQKListItem {
  std::string Caption;                // column 0
  std::vector<std::string> SubItems;  // columns 1, 2, ...
  bool Checked = false;
};

// A command-line argument the program does not accept. The text names it and the accepted
// ones; whoever catches it shows the text and ends the program with `kExitCode`.
class ECommandLineError : public std::runtime_error {
 public:
  static constexpr int kExitCode = 2;
  explicit ECommandLineError(const std::string& text) : std::runtime_error(text) {}
};

// What the command line asks for.
struct TQKCommandLine {
  std::string ConfigPath;  // empty only when DefaultConfigFileName() is
  bool Autorun = false;
};

// Not the administrator helper: the window programs' shared services, on Linux and Windows
// alike. Everything but the mask-array operations is for the window thread.
class TQKHelper {
 public:
  // Builds the texts (BuildTexts).
  TQKHelper();

  // (Re)builds the kind and group texts in the current interface language, and takes the
  // user's decimal separator afresh.
  void BuildTexts();

  // The display text of record kind `kind` (0 file, 1 directory); any other value is a
  // broken precondition (EAssertionFailed).
  std::string KindText(uint8_t kind) const;
  // The display text of record group `group` (0 to 20), such as "IE/Cookies" with the
  // browser prefix never translated; any other value is a broken precondition.
  std::string GroupText(uint8_t group) const;
  // What the kind column shows for `record`: its KindText, or "history entries removed" for a
  // database whose history is cleaned inside it.
  std::string RecordKindText(const TQKRecordFile& record) const;
  // Why a ticked record was not deleted, in the current language: "in use", "not empty: holds
  // entries that were not taken", "in use: close the browser first" for a history database
  // that was in use, "no safe trash on this drive: /mnt/d/.Trash-0 is a link" with `detail`
  // (the list's detail of the record, or null), ...
  std::string NotDeletedText(const TQKRecordFile& record,
                             const TQKNotDeletedDetail* detail = nullptr) const;
  // "<browser> is running: close it to clean its data", in the current language.
  std::string RunningBrowserText(const std::string& browser) const;

  // Mask arrays, see engine/Masks.h. The arrays belong to the caller; the search thread may
  // call these while the window thread uses the helper.
  void BuildMasks(TQKArrayMasks& masks, const TStringList& strings) const {
    ::BuildMasks(masks, strings);
  }
  void FreeMasks(TQKArrayMasks& masks) const { ::FreeMasks(masks); }
  bool MatchesAny(const TQKArrayMasks& masks, std::string_view name) const {
    return ::MatchesAny(masks, name);
  }

  // Compares two rows of a list view on `column` (0 the captions, c > 0 sub-item c - 1; a
  // missing sub-item is the empty text) by `mode`: 0 the texts byte by byte as unsigned codes
  // up to their first NUL (the difference of the first differing codes), 1 CompareNumbers,
  // any other CompareTicks of the rows' check boxes. Negated when `descending`. Negative:
  // item1 sorts first.
  int CompareItems(const TQKListItem& item1, const TQKListItem& item2, bool descending, int mode,
                   int column) const;
  // -1, 0 or 1 as the first number is smaller, equal or greater. Both texts are read as
  // decimal numbers with the user's decimal separator; a text that doesn't read as a finite
  // number counts as 0.
  int CompareNumbers(const std::string& text1, const std::string& text2) const;
  // 1 when only item2 is ticked, -1 when only item1 is, 0 when alike: ticked rows first.
  static int CompareTicks(bool ticked1, bool ticked2);

  // `bytes` in kilobytes (megabytes), rounded to hundredths with an exact half going to the
  // lower value, in the shortest form with at most 15 significant digits, no thousands
  // separators and the user's decimal separator: 1536 gives "1.5", 128 gives "0.12".
  std::string SizeInKB(int64_t bytes) const;
  std::string SizeInMB(int64_t bytes) const;

  // The caption of the drive mounted at `root`: its file-system label, or else its
  // translated kind ("Local disk", "Removable disk", "Network drive"), then a blank and the
  // root in parentheses: "Data (/media/usb)", "Local disk (/)".
  std::string DriveDisplayName(const std::string& root) const;
  // Opens the desktop's properties window of `path` (ShowItemProperties of the desktop
  // services). False when the desktop offers none.
  bool ShowProperties(const std::string& path) const;

  // The command line of `arguments` (the program's own path not among them): "/f" takes the
  // next argument as the configuration file's path (the default location when "/f" is last
  // or no "/f" is given, see DefaultConfigFileName); "/autorun" asks for an unattended run.
  // Arguments are compared exactly; a later "/f" wins. Throws ECommandLineError for any
  // other argument.
  TQKCommandLine ParseCommandLine(const std::vector<std::string>& arguments) const;

 private:
  std::array<std::string, 2> FKindTexts;
  std::array<std::string, kGroupCount> FGroupTexts;
  std::string FDecimalSeparator;
};

// The scroll width a list box whose current scroll width is `scrollWidth` should get, so that
// an entry `textWidth` pixels wide can be scrolled into view: textWidth + 10 when the current
// width is less than textWidth - 10, else the current width. It never shrinks.
int FitScrollWidth(int textWidth, int scrollWidth);

// The drive caption of DriveDisplayName from its parts.
std::string DriveCaption(const std::string& label, DriveKind kind, const std::string& root);

// The helper services object of the window program: created at start-up before the
// configuration, freed after the message loop.
extern std::unique_ptr<TQKHelper> Helper;
