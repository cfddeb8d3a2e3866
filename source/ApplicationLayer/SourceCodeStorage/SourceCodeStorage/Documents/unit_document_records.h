#pragma once
// How the storage addresses and names the unit documents (types and POUs, hardware units, hardware
// types, tasks): the record the storage interface reads and writes each by, its file name, and the
// name and place that messages give it. Hardware types are objects of a layer above the storage, which
// reaches them through the small interface below; tasks are the build's, reached through the project
// model's task services.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <cstdint>

struct HWTypeDocument;
struct HWUnitDocument;
struct TaskListDocument;
struct TypeDocument;
class CCO_HWUnit;
class ControlSystem;
class HWLibraryUnit;
class ObjType;

namespace TavSourceCodeStorage {

// A hardware type of a hardware library, as its documents need it.
class IStoredHWType {
public:
    virtual CString GetName() const = 0;
    virtual GUID GetGuid() const = 0;
    virtual HWLibraryUnit* GetHWLibrary() const = 0;
    virtual uint64_t GetSaveDate() const = 0;
    virtual int32_t GetSourceCodeStatus() const = 0;
    virtual void SetSourceCodeStatus(int32_t status) = 0;

protected:
    ~IStoredHWType() = default;
};

// The name, "." and the kind's extension ("Motor.fbt"); a kind without extension ends with the ".".
CString TypeFileName(const ObjType& type);
// The name with each of \ / : * ? & " < > | replaced by "-", then ".hwt".
CString HWTypeFileName(const CString& name);
// "HW", then "-" and the address with "-" between its levels when there is one, then ".hwu".
CString HWUnitFileName(CCO_HWUnit& unit);
CString TaskFileName(const CString& name);

// The records of the storage interface.
TypeDocument DescribeType(ObjType& type);
HWUnitDocument DescribeHWUnit(CCO_HWUnit& unit);
HWTypeDocument DescribeHWType(const IStoredHWType& type);
TaskListDocument DescribeTask(void* task);

// Names in messages: the object's name, and as location the identity text while the documents live
// in the central storage (writing asks about writes, else about reads), else the file name.
void IdentifyType(const ObjType& type, bool writing, CString& name, CString& location);
// The controller's name and the unit's address joined by "." (the controller's name alone without an
// address), ".Hardware" after the top unit of the tree.
void IdentifyHWUnit(CCO_HWUnit& unit, bool writing, CString& name, CString& location);
// The library's named version, "." and the type's name.
void IdentifyHWType(const IStoredHWType& type, bool writing, CString& name, CString& location);
// The controller's name, "." and the task's name.
void IdentifyTask(void* task, bool writing, CString& name, CString& location);

// The controller's name and the unit's address joined by "." (the controller's name alone without an
// address).
CString GetHWUnitPath(CCO_HWUnit& unit);

// The 64-bit save date of a time value (day in the low word, millisecond in the high) and back.
uint64_t SaveDateOf(uint32_t day, uint32_t millisecond);
void SplitSaveDate(uint64_t saveDate, uint32_t& day, uint32_t& millisecond);

} // namespace TavSourceCodeStorage
