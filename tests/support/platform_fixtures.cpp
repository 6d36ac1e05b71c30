/*
 * Scoped guards put back an environment variable or the current directory when they end; the other
 * helpers build and mount file systems for tests, which needs the right to mount, and report each
 * failing step through gtest assertions.
 */
#include "support/platform_fixtures.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include <gtest/gtest.h>

#include "support/sandbox.h"

namespace sweepline::test {

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // The old value is saved before any change, so the destructor can put it back, or unset the name
  // when it had none.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    setenv(name_.c_str(), value->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::string& dir) {
  // With a null buffer getcwd allocates one, freed right after; "/" is the fallback when it fails.
  char* old = getcwd(nullptr, 0);
  old_ = old ? old : "/";
  std::free(old);
  EXPECT_EQ(0, chdir(dir.c_str())) << "cannot enter " << dir;
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() { EXPECT_EQ(0, chdir(old_.c_str())); }

void LoopMountExt4(const std::string& dir) {
  const std::string image = MakeFixtureDir("image") + "/disk.ext4";
  // An 8 MiB sparse file formatted in place; -F is needed because the target is a regular file,
  // and PATH gains the sbin folders where mkfs often lives.
  const std::string make = "truncate -s 8M '" + image +
                           "' && PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.ext4 -q -F '" + image + "'";
  ASSERT_EQ(0, std::system(make.c_str())) << make;
  const std::string mount = "mount -o loop '" + image + "' '" + dir + "'";
  ASSERT_EQ(0, std::system(mount.c_str())) << mount;
}

void LoopMountAgedTree(const std::string& source, const std::vector<EntryAge>& ages,
                       const std::string& dir) {
  const std::string folder = MakeFixtureDir("aged-image");
  const std::string image = folder + "/disk.ext4";
  const std::string make = "truncate -s 8M '" + image +
                           "' && PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.ext4 -q -F -d '" + source +
                           "' '" + image + "'";
  ASSERT_EQ(0, std::system(make.c_str())) << make;
  const std::string commands = folder + "/ages.debugfs";
  {
    std::ofstream out(commands);
    const long long now = static_cast<long long>(std::time(nullptr));
    for (const EntryAge& age : ages) {
      const std::pair<const char*, int> times[] = {
          {"atime", age.accessedHours}, {"mtime", age.modifiedHours}, {"ctime", age.changedHours}};
      for (const auto& [field, hours] : times)
        out << "set_inode_field \"/" << age.path << "\" " << field << " @"
            << now - hours * 3600LL << "\n";
    }
  }
  const std::string set = "PATH=\"$PATH:/usr/sbin:/sbin\" debugfs -w -f '" + commands + "' '" +
                          image + "' >/dev/null 2>&1";
  ASSERT_EQ(0, std::system(set.c_str())) << set;
  // noatime keeps the walk's reads from refreshing access times.
  const std::string mount = "mount -o loop,noatime '" + image + "' '" + dir + "'";
  ASSERT_EQ(0, std::system(mount.c_str())) << mount;
}

void MountTmpfs(const std::string& dir, const std::string& size) {
  ASSERT_EQ(0, mount("sweepline-test", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()))
      << "tmpfs on " << dir << ": " << std::strerror(errno);
}

void BindMount(const std::string& from, const std::string& onto) {
  ASSERT_EQ(0, mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr))
      << "bind " << from << " on " << onto << ": " << std::strerror(errno);
}

void Unmount(const std::string& dir) {
  // MNT_DETACH detaches the mount even while it is busy.
  ASSERT_EQ(0, umount2(dir.c_str(), MNT_DETACH)) << "unmount " << dir << ": "
                                                  << std::strerror(errno);
}

SilentFuseMount::SilentFuseMount(const std::string& dir) : dir_(dir) {
  fd_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0";
  // No process ever reads the FUSE descriptor, so requests on the mount get no answer until Abort.
  mounted_ = fd_ >= 0 && mount("silent", dir.c_str(), "fuse.silent", MS_NOSUID | MS_NODEV,
                               options.c_str()) == 0;
}

void SilentFuseMount::Abort() {
  if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  // Closing the descriptor ends the FUSE connection, so requests still waiting fail instead of
  // hanging.
  if (fd_ >= 0) close(fd_);
  mounted_ = false;
  fd_ = -1;
}

}  // namespace sweepline::test
