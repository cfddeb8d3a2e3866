#include "platform/storage/ny_storage.h"

#include <utility>

namespace {

// Static objects released at exit may still report errors after the thread's own objects are gone, so
// the text lives behind plain thread-local values that stay usable to the end.
thread_local std::string* tDescription = nullptr;
thread_local bool tDescriptionGone = false;

struct DescriptionOwner {
    ~DescriptionOwner() {
        delete tDescription;
        tDescription = nullptr;
        tDescriptionGone = true;
    }
};

const std::string& EmptyDescription() {
    static const std::string* empty = new std::string; // never freed: read during exit too
    return *empty;
}

} // namespace

const std::string& NyErrorDescription() {
    return tDescription != nullptr ? *tDescription : EmptyDescription();
}

void SetNyErrorDescription(std::string text) {
    if (tDescriptionGone)
        return;
    if (tDescription == nullptr) {
        thread_local DescriptionOwner owner;
        (void)owner;
        tDescription = new std::string;
    }
    *tDescription = std::move(text);
}
