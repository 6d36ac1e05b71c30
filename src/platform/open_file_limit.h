// How many files the process may hold open at once. A walk keeps up to a quarter of that
// many folders open (FileSystem::HeldFolderBudget), and over a cold disk it reads ahead in as
// many of them as that share allows; the usual soft limit of a desktop session (1,024) would
// leave it a share of 64.
#pragma once

// Raises the soft limit of open files to 4,096, or to the hard limit when that is lower; never
// lowers it. Called once at the start of the window program, the CLI and the helper, before
// any thread starts; child processes inherit it. Windows has no such limit on handles: nothing
// to raise.
void RaiseOpenFileLimit();
