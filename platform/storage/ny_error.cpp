#include "platform/storage/ny_storage.h"

#include <utility>

namespace {

thread_local std::string tDescription;

} // namespace

const std::string& NyErrorDescription() {
    return tDescription;
}

void SetNyErrorDescription(std::string text) {
    tDescription = std::move(text);
}
