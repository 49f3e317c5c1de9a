#pragma once

#include <cstddef>
#include <cstdint>

// The helper's side of the fork server (ForkServerProtocol.h): the loop that
// makes a child for each request, each child's limits, and the blocking
// reads and writes of a session over its socket. Free of Qt, so that a
// helper that does not need it does not load it.
namespace ForkServer {

// One file's session in its child, over the socket on descriptor 3, with
// the request's session bytes; returns the child's exit status.
using Session = int (*)(const unsigned char* session, size_t size);

// A helper's main(): checks the one argument, closes whatever was left open
// by mistake, runs `prepare` once (heap settings, libraries to load before
// the first child) and serves requests until the control socket closes.
// Returns the process's exit status.
int run(int argc, char* argv[], void (*prepare)(), Session session);

// Over the session's socket, blocking; false once it failed or closed.
bool sendAll(const void* data, size_t size);
bool receiveAll(void* data, size_t size);
// A frame (ForkServerProtocol::FrameHeader) of `size` bytes of `body`.
bool sendFrame(uint32_t magic, uint32_t kind, const void* body, size_t size);
// `data` with the descriptor `fd` passed beside its first byte.
bool sendWithDescriptor(const void* data, size_t size, int fd);
// The same received: `*fd` is the one descriptor passed beside these bytes,
// -1 when none was (any further one is closed).
bool receiveWithDescriptor(void* data, size_t size, int* fd);

} // namespace ForkServer
