/*
 * Turns off core files and marks the process not dumpable, reporting whether both system calls
 * succeeded.
 */
#include "PrivateProcess.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace PrivateProcess {

bool keepMemoryPrivate()
{
    const rlimit none{0, 0};
    const bool noCore = setrlimit(RLIMIT_CORE, &none) == 0;
    const bool private_ = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && private_;
}

} // namespace PrivateProcess
