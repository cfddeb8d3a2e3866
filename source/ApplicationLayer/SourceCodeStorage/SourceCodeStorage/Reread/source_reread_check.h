#pragma once
// Before the double compilation of a safety application is accepted, the sources it compiled must be
// the ones in the storage: the project, its libraries, the types used and the applications are read
// again and compared with the loaded model: change stamps, and the set and shape of single types and
// single instances. "changed" is only ever set, never cleared, by a step.
//
// The model's objects may be replaced by a read, so what is compared is taken before it as a
// snapshot: names, classes, stamps and the single-instance trees.

#include "runtime/system/objects/change_stamp.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ApplicationUnit;
class LibraryUnit;
class ObjType;
class Project;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

// True when both stamps are valid (status 1) and equal; an invalid one (a day above 1000000000 or a
// millisecond of 86400000 or more) gives status -20 and false.
bool CompareTimeStamps(const ChangeStamp& a, const ChangeStamp& b, int32_t& status);

// An instance of an instance list, with the instance lists of its type when it is a single instance.
struct InstanceSnapshot {
    std::string ident;
    bool single = false;
    // Programs, control modules, diagrams.
    std::array<std::vector<InstanceSnapshot>, 3> members;
};
using InstanceList = std::vector<InstanceSnapshot>;

struct TypeSnapshot {
    std::string ident;
    int32_t idClass = 0;
    ChangeStamp stamp;
    std::array<InstanceList, 3> members;
};
using TypeList = std::vector<TypeSnapshot>;

// The types of a class (0 data, 1 control module, 2 diagram, 3 function block) of the unit.
TypeList SnapshotTypes(const SourceCodeUnit& unit, int32_t idClass);
// The instance lists of a type: programs, control modules, diagrams.
std::array<InstanceList, 3> SnapshotMembers(const ObjType* type);

// The old types of a class against the unit's types of that class now: a different count, a type
// gone, a different valid stamp, or for control module types a different single-instance tree.
bool TypeListDiffers(const TypeList& oldTypes, const SourceCodeUnit& unit, int32_t idClass);

// Two instance lists: a different length, or a single instance of the old list without a single
// instance of that name in the new one whose type's instance lists match, recursively.
bool InstanceTreeDiffers(const InstanceList& oldList, const InstanceList& newList);

// Orders the elements of the new typed-heap list of types like the old list, by name; both hold the
// same number of elements (fatal otherwise).
void ReorderLikeOld(const TypeList& oldList, void* newList);

// The storage's reads of the re-read check.
class IRereadStorage {
public:
    // Reads go to the storage even when the stored save date equals the unit's.
    virtual void SetRereadMode(bool on) = 0;
    virtual bool RereadLibrary(LibraryUnit& library) = 0;
    virtual bool RereadProject(Project& project) = 0;
    virtual bool RereadApplication(ApplicationUnit& application) = 0;
    virtual bool RereadType(ObjType& type) = 0;
    // The type links and instance trees of the unit, for all its types.
    virtual void RebuildObjectStruct(SourceCodeUnit& unit) = 0;

protected:
    ~IRereadStorage() = default;
};

// The storage engine's reads, forced.
IRereadStorage& EngineRereadStorage();

// Reads every library of the project, then the project, again; false at the first failed read.
bool RereadProjectAndLibraries(Project& project, IRereadStorage& storage, bool& changed);
// A reusable type with a unit, read again; false for other types and a failed read.
bool RereadType(ObjType& type, IRereadStorage& storage, bool& changed);
// The application read again and compared; nothing is reported when the read fails.
bool RereadApplication(ApplicationUnit& application, IRereadStorage& storage, bool& changed);
// Every type, the object structure of every library of the project, then every application; false
// at the first failed read.
bool RereadTypesAndApplications(Project& project, const std::vector<ApplicationUnit*>& applications,
                                const std::vector<ObjType*>& types, IRereadStorage& storage, bool& changed);

} // namespace TavSourceCodeStorage
