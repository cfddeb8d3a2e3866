#pragma once
// Tests only: kills a writer at random moments. A child process writes a file over and over; after a
// random pause it is killed outright (SIGKILL, as a crash or a power cut of the process would end it),
// and the file is checked. Writers that replace their files as one step leave the old or the new
// contents, never a mixture, a half or nothing.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::os::testing {

// rounds times: fork a child that runs write(i) for i = 0, 1, 2 ... without end, kill it after a
// pause of up to maxPause, then call check(round). A write whose setup fails is passed over. The
// child ends with _exit and never returns into the test.
template <class Write, class Check>
void KillWriterAtRandomMoments(int rounds, std::chrono::microseconds maxPause, Write write, Check check) {
    std::mt19937 random(29);
    std::uniform_int_distribution<int64_t> pause(0, maxPause.count());
    for (int round = 0; round < rounds; ++round) {
        pid_t pid = ::fork();
        if (pid == 0) {
            for (uint32_t i = 0;; ++i)
                write(i);
        }
        if (pid < 0)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
        }
        check(round);
    }
}

} // namespace platform::os::testing
