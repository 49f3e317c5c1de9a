/*
 * Fills a Message's header to point at its own byte span and control buffer for sendmsg or
 * recvmsg, so it must stay in place between prepare and the call. take() walks the SCM_RIGHTS
 * parts of a received message, keeping the first descriptor and closing the rest.
 */
#include "PassedDescriptor.h"

#include <unistd.h>

#include <cstring>

namespace PassedDescriptor {

void prepareSend(Message& message, const void* data, size_t size, int fd)
{
    message.part = iovec{const_cast<void*>(data), size};
    message.header = msghdr{};
    message.header.msg_iov = &message.part;
    message.header.msg_iovlen = 1;
    message.header.msg_control = message.control;
    // Room for exactly one descriptor, though the buffer holds kMost.
    message.header.msg_controllen = CMSG_SPACE(sizeof(int));
    cmsghdr* header = CMSG_FIRSTHDR(&message.header);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
}

void prepareReceive(Message& message, void* data, size_t size)
{
    message.part = iovec{data, size};
    message.header = msghdr{};
    message.header.msg_iov = &message.part;
    message.header.msg_iovlen = 1;
    message.header.msg_control = message.control;
    // The whole buffer is offered, so up to kMost descriptors arrive intact.
    message.header.msg_controllen = sizeof message.control;
}

int take(const Message& message, ssize_t got, size_t* count)
{
    int first = -1;
    size_t seen = 0;
    // A failed receive brought nothing, so its control data is not read.
    if (got >= 0) {
        auto* header = const_cast<msghdr*>(&message.header);
        for (cmsghdr* part = CMSG_FIRSTHDR(header); part; part = CMSG_NXTHDR(header, part)) {
            if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS)
                continue;
            // The count is read from each part's own length. For example, a part of CMSG_LEN(8)
            // carries two descriptors.
            const size_t n = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < n; ++i, ++seen) {
                int fd = -1;
                std::memcpy(&fd, CMSG_DATA(part) + i * sizeof(int), sizeof fd);
                if (first < 0)
                    first = fd;
                else
                    close(fd);
            }
        }
    }
    if (count)
        *count = seen;
    return first;
}

} // namespace PassedDescriptor
