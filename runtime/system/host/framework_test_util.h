#pragma once
// Helpers that the tests of the framework's services share.

#include "runtime/system/host/framework_common.h"

namespace system_test {

// A service that counts its deletions.
class CountedService : public ICallback {
public:
    explicit CountedService(int* deletions) : deletions_(deletions) {}
    ~CountedService() override { ++*deletions_; }

private:
    int* deletions_;
};

} // namespace system_test
