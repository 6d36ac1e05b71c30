// Path texts on the system built for: roots, joining, trailing separators and ancestry. The
// Windows cases run under wine in the Windows build.
#include <gtest/gtest.h>

#include "platform/path_text.h"

namespace {

// The number of leading characters that form the path's root; 0 means the path has no root.
struct RootCase {
  const char* path;
  size_t rootLength;
};

struct JoinCase {
  const char* base;
  const char* name;
  const char* joined;
};

struct TrimCase {
  const char* path;
  const char* trimmed;
};

struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
};

struct SameCase {
  const char* a;
  const char* b;
  bool same;
};

struct BelowCase {
  const char* path;
  const char* ancestor;
  bool below;
};

#ifdef _WIN32
// A drive root needs its backslash, so D: and D:Temp have none. A UNC root is \\server\share plus
// its separator: 2 + 6 + 1 + 5 + 1 = 15 in the first UNC row, and 14 without the final separator.
// A server without a share, or a share without a server, has no root.
const RootCase kRoots[] = {
    {"D:\\", 3},          {"d:\\Temp", 3},           {"D:", 0},
    {"D:Temp", 0},        {"Temp\\x", 0},            {"\\\\server\\share\\x", 15},
    {"\\\\server\\share", 14}, {"\\\\server", 0},    {"\\\\\\share", 0},
    {"", 0},
};
// Repeated trailing separators of the base collapse into one, and an empty base gives an empty
// result rather than a bare name.
const JoinCase kJoins[] = {
    {"D:\\", "x", "D:\\x"}, {"D:\\a", "b", "D:\\a\\b"}, {"D:\\a\\\\", "b", "D:\\a\\b"},
    {"", "b", ""},
};
// A UNC root keeps its trailing separator, as a drive root does.
const TrimCase kTrims[] = {
    {"D:\\", "D:\\"}, {"D:\\a\\", "D:\\a"}, {"D:\\a\\\\", "D:\\a"}, {"\\\\s\\sh\\", "\\\\s\\sh\\"},
};
// A name without any folder has "." as its folder.
const SplitCase kSplits[] = {
    {"D:\\a", "D:\\", "a"}, {"D:\\a\\b.txt", "D:\\a", "b.txt"}, {"b.txt", ".", "b.txt"},
};
// Drive letters and names compare without case on Windows. D:\ab is not below D:\a, because the
// shared prefix ends in the middle of a name.
const BelowCase kBelow[] = {
    {"D:\\a", "D:\\", true},   {"D:\\a\\b", "D:\\a", true}, {"D:\\ab", "D:\\a", false},
    {"D:\\a", "D:\\a\\", true}, {"E:\\a", "D:\\", false},
    {"d:\\Temp\\x", "D:\\TEMP", true}, {"D:\\", "d:\\", true}, {"D:\\Tem", "d:\\temp", false},
};
const SameCase kSame[] = {
    {"d:\\", "D:\\", true}, {"D:\\Temp", "d:\\tEMP", true}, {"D:\\", "E:\\", false},
    {"D:\\a", "D:\\a\\", false}, {"\\\\Server\\Share\\", "\\\\server\\share\\", true},
};
#else
// On POSIX the root is the single leading slash.
const RootCase kRoots[] = {{"/", 1}, {"/home", 1}, {"home", 0}, {"", 0}};
const JoinCase kJoins[] = {
    {"/", "x", "/x"}, {"/a", "b", "/a/b"}, {"/a//", "b", "/a/b"}, {"", "b", ""},
};
// Trailing slashes go until only the root is left, so // trims to /.
const TrimCase kTrims[] = {{"/", "/"}, {"//", "/"}, {"/a/", "/a"}, {"/a//", "/a"}};
const SplitCase kSplits[] = {
    {"/a", "/", "a"}, {"/a/b.txt", "/a", "b.txt"}, {"/a//b", "/a", "b"}, {"b.txt", ".", "b.txt"},
};
// Case counts here, so /Home/a is not below /home, unlike the Windows rows.
const BelowCase kBelow[] = {
    {"/home", "/", true}, {"/home/a", "/home", true}, {"/homer", "/home", false},
    {"/home", "/home/", true}, {"/Home/a", "/home", false}, {"/home/a", "/HOME", false},
};
const SameCase kSame[] = {
    {"/home", "/home", true}, {"/home", "/Home", false}, {"/a", "/a/", false},
};
#endif

TEST(PathText, RootLengths) {
  for (const RootCase& c : kRoots) EXPECT_EQ(c.rootLength, PathRootLength(c.path)) << c.path;
}

TEST(PathText, JoiningPutsOneSeparatorBetween) {
  for (const JoinCase& c : kJoins) EXPECT_EQ(c.joined, JoinPath(c.base, c.name)) << c.base;
}

TEST(PathText, TrailingSeparatorsGoButARootStays) {
  for (const TrimCase& c : kTrims) EXPECT_EQ(c.trimmed, WithoutTrailingSeparator(c.path)) << c.path;
}

TEST(PathText, APathSplitsIntoItsFolderAndItsName) {
  for (const SplitCase& c : kSplits) {
    EXPECT_EQ(c.folder, FolderOfPath(c.path)) << c.path;
    EXPECT_EQ(c.name, NameOfPath(c.path)) << c.path;
  }
}

TEST(PathText, SamenessFollowsTheSystemsCaseRule) {
  // Each pair is checked both ways round, so SamePathText must give the same answer whatever the
  // order of its arguments.
  for (const SameCase& c : kSame) {
    EXPECT_EQ(c.same, SamePathText(c.a, c.b)) << c.a << " vs " << c.b;
    EXPECT_EQ(c.same, SamePathText(c.b, c.a)) << c.b << " vs " << c.a;
  }
}

TEST(PathText, AncestryIsJudgedByComponents) {
  for (const BelowCase& c : kBelow)
    EXPECT_EQ(c.below, PathIsAtOrBelow(c.path, c.ancestor)) << c.path << " in " << c.ancestor;
}

}  // namespace
