#pragma once
// The copy routines a controller family's basic hardware library declares: per routine number the
// data type it copies and the kinds of its parameters, read from the library's "CopyRoutines.xml" or,
// when the library carries none, from the program's own document. The hardware compiler checks that
// such a table agrees with the hardware interface's built-in one.

#include "runtime/base/cstring.h"
#include "runtime/base/heap.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HWLibraryUnit;
namespace platform::xml {
class Node;
}

// The resource of the program's own document.
inline constexpr char kCopyRoutinesResourceType[] = "XML";
inline constexpr uint16_t kCopyRoutinesResourceId = 140;

class CopyRoutineFunctions : public HeapObj {
public:
    struct CopyRoutine {
        int32_t DataType = 0; // eHWIODataType
        std::vector<int32_t> ParameterTypes;
    };

    ~CopyRoutineFunctions() override = default;

    // All or nothing: any fault empties the table, and the result is false.
    bool ParseCopyRoutines(const platform::xml::Node& root);
    bool ParseCopyRoutinesFile(const std::string& path);
    bool ParseCopyRoutinesResource();

    const std::map<uint32_t, CopyRoutine>& GetRoutines() const { return m_Routines; }

    // Status 0 for a known routine, 2002 (and the value 0) otherwise.
    int32_t GetCopyRoutineDataType(uint32_t routine, int32_t& status) const;
    uint16_t GetCopyRoutineParameterCount(uint32_t routine, int32_t& status) const;
    int32_t GetCopyRoutineParameterType(uint32_t routine, uint16_t index, int32_t& status) const;

private:
    bool ParseText(const std::string& text);

    std::map<uint32_t, CopyRoutine> m_Routines;
};

// The program's own document (build version "6.1.80.16", download format "7470").
const std::string& BuiltInCopyRoutinesDocument();
// Module start: registers that document as the program's resource and the delete operation through
// which a library gives its table back.
void InitCopyRoutineFunctions();

// Gives a basic library its table: from the file at the path, or from the program's document when the
// path is empty. Other libraries get none. E_FAIL, and no table, when the document does not read.
HRESULT SetUpCopyRoutineFunctions(HWLibraryUnit& library, const CString& copyRoutinesPath);

// The table of the controller's basic hardware library; nil when there is none. The controller must
// exist.
CopyRoutineFunctions* GetCopyRoutineFunctions(const char* controllerName);

// Whether the table of the controller's basic library agrees with the hardware interface's built-in
// one; every disagreement is reported in the session log. An empty name passes.
bool CheckCopyRoutinesCompatibility(const char* controllerName);
