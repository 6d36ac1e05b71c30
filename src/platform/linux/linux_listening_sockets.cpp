// The listening Unix sockets of the network namespace, asked of the kernel's socket
// diagnostics (sock_diag), which tells the device and inode of each socket's entry.
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstring>

#include "platform/linux/linux_unique_fd.h"
#include "platform/listening_sockets.h"

namespace {

using Entries = std::vector<std::pair<uint32_t, uint64_t>>;

// The kernel's own encoding of a device number, as sock_diag reports it.
uint32_t VolumeOfKernelDevice(uint32_t device) {
  return static_cast<uint32_t>(makedev(device >> 20, device & 0xfffff));
}

bool AskForListeningSockets(int fd) {
  struct {
    nlmsghdr header;
    unix_diag_req request;
  } message{};
  message.header.nlmsg_len = sizeof(message);
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  message.request.sdiag_family = AF_UNIX;
  message.request.udiag_states = 1u << TCP_LISTEN;
  message.request.udiag_show = UDIAG_SHOW_VFS;
  return send(fd, &message, sizeof(message), 0) == static_cast<ssize_t>(sizeof(message));
}

// The entry of one answer, when the socket has one in the file system.
void TakeAnswer(const nlmsghdr* header, Entries& entries) {
  if (header->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) return;
  const auto* answer = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
  int left = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof(*answer)));
  for (auto* attribute = reinterpret_cast<const rtattr*>(answer + 1); RTA_OK(attribute, left);
       attribute = RTA_NEXT(attribute, left)) {
    if (attribute->rta_type != UNIX_DIAG_VFS ||
        RTA_PAYLOAD(attribute) < sizeof(unix_diag_vfs))
      continue;
    unix_diag_vfs vfs;
    std::memcpy(&vfs, RTA_DATA(attribute), sizeof(vfs));
    entries.emplace_back(VolumeOfKernelDevice(vfs.udiag_vfs_dev), vfs.udiag_vfs_ino);
  }
}

// Reads the answers until the last; false when the kernel refused or the reading failed.
bool ReadAnswers(int fd, Entries& entries) {
  alignas(nlmsghdr) char buffer[32768];
  for (;;) {
    const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
    if (got <= 0) return false;
    int left = static_cast<int>(got);
    for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, left);
         header = NLMSG_NEXT(header, left)) {
      if (header->nlmsg_type == NLMSG_DONE) return true;
      if (header->nlmsg_type == NLMSG_ERROR) return false;
      if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY) TakeAnswer(header, entries);
    }
  }
}

}  // namespace

ListeningSockets ListeningSockets::Now() {
  Entries entries;
  UniqueFd fd(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!fd.Valid() || !AskForListeningSockets(fd.Get()) || !ReadAnswers(fd.Get(), entries))
    entries.clear();
  return ListeningSockets(std::move(entries));
}
