#include "platform/storage/ny_storage.h"

#include <utility>

namespace {

// The calling thread's description. At exit the main thread's own objects end before the program's
// static ones, whose destructors (a storage released at exit) may still set one: from then on it is
// dropped.
struct Description {
    std::string text;
    bool alive = true;
    ~Description() { alive = false; }
};

thread_local Description tDescription;

} // namespace

const std::string& NyErrorDescription() {
    static const std::string kNone;
    return tDescription.alive ? tDescription.text : kNone;
}

void SetNyErrorDescription(std::string text) {
    if (tDescription.alive)
        tDescription.text = std::move(text);
}
