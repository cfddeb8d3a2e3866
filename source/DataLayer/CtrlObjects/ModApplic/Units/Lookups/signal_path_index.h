#pragma once
// An application's index of signal paths: for each signal name (lower case) the paths under which
// the signal is reached from the application, with the number each signal carries. Built for the
// download and linking code and cleared after it; never stored.

#include "runtime/base/cstring.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SignalPath {
    CString path;
    int32_t number = 0;
};

class SignalPathIndex {
public:
    // The number text is decimal; "auto" in any letter case stands for -1.
    void Add(const CString& name, const CString& path, const CString& numberText);
    // The paths of the name (any letter case), copied; empty when it has none.
    std::vector<SignalPath> Find(const CString& name) const;
    void Clear() { paths_.clear(); }
    size_t NameCount() const { return paths_.size(); }

private:
    // The 32-bit FNV-1a hash of the lower-cased name.
    struct NameHash {
        size_t operator()(const std::string& key) const;
    };
    std::unordered_map<std::string, std::vector<SignalPath>, NameHash> paths_;
};
