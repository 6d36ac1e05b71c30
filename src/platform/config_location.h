// Where the program keeps its configuration file when the command line names none. Linux
// keeps it in the user's settings folder. Windows keeps it beside the executable, as a
// portable copy expects, unless the running user may not write there (a copy installed in
// Program Files), and then in the user's settings folder too.
#pragma once

#include <string>

// The executable's folder when the configuration file belongs beside it and the running user
// may create files there; "" otherwise. Asked afresh every time.
std::string ConfigFolderBesideProgram();

// The name of the program's own folder in the user's settings folder ("sweepline" on Linux,
// "Sweepline" on Windows).
const char* UserConfigFolderName();
