#include "source/DataLayer/CtrlObjects/ModApplic/Units/Lookups/signal_path_index.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string LowerCaseKey(const CString& name) {
    std::string key = name.str();
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

int32_t SignalNumber(const CString& text) {
    if (LowerCaseKey(text) == "auto")
        return -1;
    return static_cast<int32_t>(std::strtol(text.GetString(), nullptr, 10));
}

} // namespace

size_t SignalPathIndex::NameHash::operator()(const std::string& key) const {
    uint32_t hash = 2166136261u;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

void SignalPathIndex::Add(const CString& name, const CString& path, const CString& numberText) {
    paths_[LowerCaseKey(name)].push_back(SignalPath{path, SignalNumber(numberText)});
}

std::vector<SignalPath> SignalPathIndex::Find(const CString& name) const {
    auto it = paths_.find(LowerCaseKey(name));
    return it != paths_.end() ? it->second : std::vector<SignalPath>{};
}
