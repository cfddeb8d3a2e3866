#pragma once
// The common controller settings of one controller: fatal task-overrun supervision, load balancing,
// the stop time allowed for an online upgrade, the safety timing of a high-integrity controller and the
// error-handler matrix of each error type. The controller's configuration holds one element; the
// defaults depend on whether the controller is high-integrity.

#include "runtime/system/objects/change_stamp.h"

#include <array>
#include <cstdint>
#include <vector>

// Error types (the Id of an item), in the order the element keeps its items.
enum class EHErrorType : int32_t { SystemDiagnostics = 1, Execution = 2, IO = 3 };

inline constexpr int kCCSSeverities = 5; // Low, Medium, High, Critical, Fatal
inline constexpr int kCCSReactions = 4;  // Log, Event, Reset, Output (the system alarm output)
inline constexpr int kCCSMatrixSize = kCCSSeverities * kCCSReactions;

// One error type's reactions, severity-major: LowLog, LowEvent, LowReset, LowOutput, MediumLog ...
struct ErrorHandlerConfigItem {
    int32_t Id = 0;
    std::array<uint8_t, kCCSMatrixSize> Matrix{};

    uint8_t& At(int severity, int reaction) { return Matrix[severity * kCCSReactions + reaction]; }
    uint8_t At(int severity, int reaction) const { return Matrix[severity * kCCSReactions + reaction]; }
};

struct CCSConfig {
    int32_t FDRT = 4000;                       // ms, high-integrity
    int32_t SafetyWatchdogTimeout = 2000;      // ms, high-integrity
    int32_t SIL3AppStartValUpdInterval = 24;   // hours, high-integrity
    int32_t OLUStopTime = 4000;                // ms
    uint8_t LoadBalancing = 1;                 // standard controllers
    int32_t FatalOverrunReaction = 1;          // 1..3
    int32_t FatalOverrunLimit = 10;            // task intervals, 1..10
    int32_t DemandMode = 2;                    // 1 or 2, high-integrity
    std::vector<ErrorHandlerConfigItem> Items; // SystemDiagnostics, Execution, IO
    ChangeStamp ChangeTime;
};

// The element with its defaults (reaction 2 for a high-integrity controller, else 1); with items, the
// three error types with the default matrix of the controller's kind.
CCSConfig* CreateCCSConfig(bool withItems, bool highIntegrity);
// The scalar fields, every item and the change time; null for a null source.
CCSConfig* CopyCCSConfig(const CCSConfig* source);
// Frees the element and sets the pointer to null; a null element is left alone.
void DisposeCCSConfig(CCSConfig** element);
void ClearErrorHandlerItems(CCSConfig& element);
// The default matrix of one item of the controller's kind.
ErrorHandlerConfigItem DefaultErrorHandlerItem(EHErrorType type, bool highIntegrity);
