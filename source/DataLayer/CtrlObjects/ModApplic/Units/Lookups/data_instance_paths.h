#pragma once
// Paths of data instances: an application's name, then member names separated by single characters,
// walked from the application's root instance. And the position of a variable in its holder's list.

#include "runtime/base/cstring.h"

#include <cstdint>

class ApplicationUnit;
class DataInst;

enum DataInstancePathStatus : int32_t {
    kPathFound = 0,
    kPathNoApplication = 1,
    kPathNoRootInstance = 2,
    kPathNoMember = 3,
    kPathNoData = 4,
    kPathEmptyPart = 5,
};

// The data instance the path names; status as above. failedAt receives the 0-based position where
// a failing member part begins (statuses 3 to 5).
DataInst* ResolveDataInstancePath(const CString& path, int32_t* status, int32_t* failedAt = nullptr);
// The same from the application on; the path holds the members only.
DataInst* ResolveDataInstancePath(ApplicationUnit* application, const CString& members, int32_t* status,
                                  int32_t* failedAt = nullptr);

// A variable "Name" among the root module type's global variables, then its variables; or
// "Program.Name" among the program type's variables. Gives the holder type's name and the 1-based
// position in its list; false when not found.
bool FindVariablePosition(const CString& applicationName, const CString& path, CString& typeName,
                          int32_t* position);
