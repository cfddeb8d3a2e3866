#pragma once
// The firmware card of a controller's CPU: a Compact Flash card for CPUs of module types 0x2060 to
// 0x20FF, which is partitioned and formatted first, a Secure Digital card for all others. The boot
// program, the card-update image and the firmware index "content.txt" are copied from the firmware
// folder (setting "DefaultFWRoot"); the index is then reduced to the row of this CPU at its start,
// and the firmware file that row names is copied too. Everything is written to the session log;
// each operation logs its own failure. The card is a removable drive (card_image.h); partitioning
// and formatting are done by the card script (card_image_script.h) from the script file
// "partscript.txt" in the working folder.

#include "runtime/base/cstring.h"

#include <array>
#include <cstdint>
#include <string>

class ControlSystem;

inline constexpr uint16_t kFirstCFModuleType = 0x2060;
inline constexpr uint16_t kLastCFModuleType = 0x20FF;
inline constexpr size_t kDiskPartScriptSize = 512;
inline constexpr size_t kContentReadMax = 4095;
inline constexpr size_t kTargetRowMax = 253;
inline constexpr size_t kTargetRowWithEndMax = 256;
inline constexpr size_t kFirmwareNameMax = 47;
inline constexpr size_t kFirmwareRootMax = 512;
// Cards above this size get a new first partition of 1950 MiB.
inline constexpr uint64_t kLargeMediaBytes = 2147483648ull;

// True when the card was prepared or the user cancelled the drive selection.
bool CreateFirmwareMedia(ControlSystem* controller);
bool IsCFCard(ControlSystem* controller);
// The module type code of the controller's CPU; 0 after a failure.
uint16_t GetCpuModuleType(ControlSystem* controller);
bool GetCpuModuleTypeName(ControlSystem* controller, CString& name);

struct MediaSizeCheck {
    bool large = false;
    bool ok = false;
};
MediaSizeCheck CheckMediaSize(char drive);

// The script block: the script text followed by zero bytes.
std::array<char, kDiskPartScriptSize> DiskPartScript(char drive, bool large);
bool CreateDiskPartScript(char drive, bool large);
bool ExecuteDiskPartScript();
bool AddFilesToCF(char drive, ControlSystem* controller);
bool AddFilesToSD(char drive, ControlSystem* controller);
bool AddFileToMedia(const std::string& file, char drive);
bool AddFirmwareToMedia(char drive, const std::string& file);
bool WriteContentTarget(char drive, ControlSystem* controller);
// The row of the index for the controller's CPU (and its high-integrity variant), with its line end.
bool FindTargetRow(ControlSystem* controller, const std::string& text, std::string& row);
bool GetFirmwareFileName(const std::string& row, std::string& name);
