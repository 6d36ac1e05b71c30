// Which of the five supported browsers are installed, from the desktop's application
// registrations. Internet Explorer is always reported present.
#pragma once

class TQKBrowsers {
 public:
  bool HasInternetExplorer() const;
  bool HasFirefox() const;
  bool HasOpera() const;
  bool HasSafari() const;
  bool HasChrome() const;
};
