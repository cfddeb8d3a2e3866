#include "runtime/base/thread_leaving.h"

#include "runtime/base/session_log.h"

#include <cstdio>
#include <cstdlib>

ThreadLeaving::~ThreadLeaving() {
    if (arrived_)
        return;
    // The thread would run on after it was ended: a deleted task on a freed record.
    mPrint(2, "Thread end caught and not thrown on");
    std::fflush(stdout);
    std::abort();
}
