#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>

// A descriptor passed beside a message's bytes on a Unix socket
// (SCM_RIGHTS), on both sides of the fork server.
namespace PassedDescriptor {

// The most a received message makes room for; the kernel closes more.
constexpr size_t kMost = 4;

// One message: its header points into it, so it stays where it was made.
struct Message {
    msghdr header{};
    iovec part{};
    alignas(cmsghdr) char control[CMSG_SPACE(kMost * sizeof(int))] = {};

    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
};

// `size` bytes at `data` to send, with `fd` beside them.
void prepareSend(Message& message, const void* data, size_t size, int fd);
// Room to receive up to `size` bytes into `data` and the descriptors beside
// them.
void prepareReceive(Message& message, void* data, size_t size);
// What a received message (`got` bytes) brought: its first descriptor, or
// -1; every other one is closed. `*count` is how many came.
int take(const Message& message, ssize_t got, size_t* count = nullptr);

} // namespace PassedDescriptor
