#pragma once
// The process-wide state of an upgrade, which the storage engine's readers and writers read.

#include "runtime/base/cstring.h"

#include <cstdint>

namespace TavSourceCodeStorage {

// 0 none, 1 the upgrade command runs, 2 a unit is upgraded on opening.
constexpr int32_t kUpgradeNone = 0;
constexpr int32_t kUpgradeCommand = 1;
constexpr int32_t kUpgradeOnOpen = 2;
int32_t GetUpgradeMode();
void SetUpgradeMode(int32_t mode);

// The version code (1 to 8) of the project the engine's upgrade read is reading; 0 otherwise. While it
// is set the storage counts as upgrading.
int32_t GetUpgradeCode();
void SetUpgradeCode(int32_t code);

// The source format number of the project being upgraded; 0 while no upgrade runs. The upgrade
// command takes 9; the upgrade reader sets it otherwise.
constexpr int32_t kCommandSourceFormat = 9;
int32_t GetUpgradeSourceFormat();
void SetUpgradeSourceFormat(int32_t format);

// The version text shown when a unit of an older version is opened.
const CString& GetUpgradeVersionText();
void SetUpgradeVersionText(const CString& text);

} // namespace TavSourceCodeStorage
