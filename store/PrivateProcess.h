#pragma once

// The program holds decrypted pictures and the password's hash in its
// memory: no core file of it is written, and no other process of the
// user's may read it (not dumpable: /proc/<pid>/mem and ptrace are closed
// to them). Linux's interface; a port replaces this file.
namespace PrivateProcess {

// Applies both to this process, before anything is decrypted; false when
// the system refused either.
bool keepMemoryPrivate();

} // namespace PrivateProcess
