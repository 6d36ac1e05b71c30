// Which of the five supported browsers are installed: registered by the system (on Linux a
// desktop entry; Internet Explorer and Safari never), or, for the Chromium family (Chrome's
// and Opera's settings), with a profile folder.
#pragma once

class TQKBrowsers {
 public:
  bool HasInternetExplorer() const;
  bool HasFirefox() const;
  bool HasOpera() const;
  bool HasSafari() const;
  bool HasChrome() const;
};
