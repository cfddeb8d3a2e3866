#pragma once
// Tests only: a folder of the test's own under /tmp, and an environment variable set for a test's
// lifetime, so that tests running side by side or one after the other never see each other's files.

#include <cstdlib>
#include <string>

namespace platform::os::testing {

// Created at construction (empty path when /tmp is unusable), removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const char* prefix = "tavrin") {
        std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempDir() {
        if (path_.empty())
            return;
        const std::string command = "chmod -R u+w '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
        [[maybe_unused]] int rc = std::system(command.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sets the variable, and puts back what was there before (or nothing) at the end.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = ::getenv(name)) {
            hadOld_ = true;
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (hadOld_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool hadOld_ = false;
};

} // namespace platform::os::testing
