// Test sandbox: every test process runs in a private mount namespace, with HOME, the XDG
// folders and TMPDIR pointing into a fixture folder that the process created itself.
// Nothing here ever touches a file that the sandbox did not create.
#pragma once

#include <string>

namespace sweepline::test {

// Enters a private mount namespace (mounts made afterwards are invisible to the machine and
// vanish with the process), creates the fixture folder and points HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, XDG_DATA_HOME, XDG_DATA_DIRS, XDG_RUNTIME_DIR and TMPDIR into it.
// Must be called while the process has a single thread (first thing in main). Aborts the
// process with a message when the namespace cannot be entered (tests need root).
void EnterSandbox();

// The fixture folder of this process (absolute, no trailing "/").
const std::string& SandboxRoot();

// Creates a fresh, empty, uniquely named folder below the sandbox and returns its path.
std::string MakeFixtureDir(const std::string& hint);

// Makes `dir` (below the sandbox) a drive of its own: bind-mounts it onto itself, so the
// mount table lists it with the file system type of the folder it lies on.
void BindMountOnItself(const std::string& dir);

// Writes `content` to `path`, creating missing parent folders. Aborts the test on failure.
void WriteFile(const std::string& path, const std::string& content);

// Whether something (of any type, links not followed) exists at `path`.
bool Exists(const std::string& path);

// Unmounts everything below the sandbox and removes the fixture folder without crossing
// into other file systems. Runs at exit.
void LeaveSandbox();

}  // namespace sweepline::test
