// What a window program shows of a cleaning run. The run controller calls these on the
// window thread; a window program implements them with its own controls.
#pragma once

#include <string>

struct TQKRecordTotals;

class TQKFileList;

class TQKRunView {
 public:
  virtual ~TQKRunView() = default;

  // Idle: Run (when a drive is ticked), Options, Close, the drive list and the language menu
  // usable, Cancel not; running: the other way round.
  virtual void SetIdleControls(bool idle) = 0;
  // The stage ("Find Files:", ...) and the current item, both already translated.
  virtual void SetStatusLabel(const std::string& text) = 0;
  virtual void SetStatusValue(const std::string& text) = 0;
  // The run's figures as one line of text, and how far the deletion is in thousandths
  // (-1 while there is no bar to show, during a search; no progress at all when the text is
  // empty).
  virtual void ShowProgress(const std::string& text, int permille) = 0;
  // Asks the owner to request the workers' current path a few times a second while `on`.
  virtual void WatchWorkers(bool on) = 0;

  // The review of the found entries; true when the user went on with "Next".
  virtual bool ShowReview(TQKFileList& list) = 0;
  // The report of what was deleted; `cancelled` when the user stopped the deletion.
  virtual void ShowReport(TQKFileList& list, bool cancelled) = 0;
  // What the last run left to the administrator (nothing: count 0), shown under the drives
  // with the button that cleans it as administrator. A window program without the
  // administrator helper shows nothing.
  virtual void ShowNeedsAdministrator(const TQKRecordTotals& /*totals*/) {}
  // An error the user has to read before going on.
  virtual void ShowMessage(const std::string& text) = 0;
  // The end of an unattended run: tells the desktop `text` (what was done, and that the
  // settings could not be saved when so; the status already shows it) in a notification, then
  // closes the program with `exitStatus`.
  virtual void EndUnattended(const std::string& text, int exitStatus) = 0;
};
