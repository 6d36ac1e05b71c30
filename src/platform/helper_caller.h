// Who started the administrator helper (Linux only), judged before it reads a single line,
// and the environment it works in: nothing of its caller's.
#pragma once

#include <string>

// The user a helper works for, or why it refuses to work.
struct HelperCaller {
  unsigned uid = 0;      // the user pkexec acts for
  std::string refusal;   // why the helper will not run; "" when it may
};

// Refuses unless the process runs wholly as root, was started by pkexec for an ordinary user
// that the account database knows (PKEXEC_UID, a plain decimal number at or above UID_MIN),
// and its standard input is not a terminal.
HelperCaller CheckHelperCaller();

// Drops every variable of the environment that names a folder (HOME, the XDG folders, TMPDIR)
// and sets HOME to root's home from the account database, so that the helper's folders come
// from the system alone.
void UseRootEnvironment();

// Lets a write to a caller that has gone fail instead of ending the process, so that a
// deletion under way stops at a record's end, never halfway.
void IgnoreBrokenPipes();
