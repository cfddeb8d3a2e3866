#pragma once
// The build versions that stored documents are known by, newest first, each with the label the user
// sees and the syntax version of the document layout it wrote. The first row is the current build
// version: anything older needs an upgrade.

#include "runtime/base/cstring.h"

#include <cstdint>

namespace TavSourceCodeStorage {

inline constexpr char kCurrentBuildVersion[] = "6.1.0.0";
inline constexpr uint32_t kCurrentSyntaxVersion = 8;
// What an upgrade reader is built with until the document tells its own.
inline constexpr uint32_t kSyntaxVersionUnknown = 9;

// True when the build version is older than the current one; an unreadable one needs none.
bool UpgradeRequired(const CString& buildVersion);

// Sets syntaxVersion to that of the first row the build version equals or exceeds, and label to its
// label; an unreadable build version gives syntax version 1 and leaves label as it is.
void SyntaxVersionOfBuild(const CString& buildVersion, CString& label, uint32_t& syntaxVersion);

} // namespace TavSourceCodeStorage
