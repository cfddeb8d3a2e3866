#pragma once
// Unit operations by code: one numbered operation applied to an application or library and, for some
// codes, spread once to each library the unit uses, directly or through other libraries. A pass of
// code 9 over the project clears the visited marks, so each library is reached once per pass; callers
// frame a propagation with such passes. The application object operation routes the generic object
// operations of applications to the distribution, the domain writer or the root module instance.

#include "runtime/base/cstring.h"

#include <cstdint>

class ApplicationUnit;
class SourceCodeUnit;

// Result words.
inline constexpr uint32_t kUnitOpSuccess = 0;
inline constexpr uint32_t kUnitOpFailed = 1;
inline constexpr uint32_t kUnitOpLibraryMissing = 2;
inline constexpr uint32_t kUnitOpStop = 4;

void ApplyUnitOperation(SourceCodeUnit* unit, int32_t code, uint32_t& result);

// The propagation over a unit's library references: a reference without a target clears complete; a
// target not visited yet is marked and receives the operation.
struct UnitPropagation {
    SourceCodeUnit* unit = nullptr;
    int32_t code = 0;
    uint32_t* result = nullptr;
    bool complete = true;
};
void PropagateUnitOperation(UnitPropagation& context);

// Code 14 on one application (the distribution after a rename).
void RenameKeepFiles(ApplicationUnit* application);
// A new build generation, then code 11 on the unit framed by passes of code 9.
void MarkUnitsForBuild(SourceCodeUnit* unit);
// Every library an application uses, transitively, is resolved (offline); online, whether the
// application is selected. False for a unit that is not an application.
bool CheckApplicationLibraries(SourceCodeUnit* unit);

uint32_t GetBuildGeneration();
uint16_t GetUnitCounter();

// The generic object-operation handler of applications and libraries.
void ApplicationObjectOperation(SourceCodeUnit* unit, int32_t code, void* argument, uint32_t& result);
// Writes the application's domain (the application, the libraries it uses and the system library)
// with the distribution's domain writer.
void WriteApplicationDomain(ApplicationUnit* application, const CString& path, int32_t mode,
                            uint32_t& result);
