#pragma once
// Before the double compilation of a safety application is accepted, the sources it compiled must be
// the ones in the storage: the project and its libraries are read again and their change stamps
// compared with the loaded ones, and the type lists and single-instance trees of the model are
// compared with what was read. "changed" is only ever set, never cleared, by a step.

#include <cstdint>
#include <vector>

class ChangeStamp;
class LibraryUnit;
class ObjInst;
class ObjType;
class Project;
class SourceCodeUnit;

namespace TavSourceCodeStorage {

// True when both stamps are valid (status 1) and equal; an invalid one (a day above 1000000000 or a
// millisecond of 86400000 or more) gives status -20 and false.
bool CompareTimeStamps(const ChangeStamp& a, const ChangeStamp& b, int32_t& status);

// The old types of a class (0 data, 1 control module, 2 diagram, 3 function block) against the
// unit's types of that class now: a different count, a type gone, a different stamp, or for control
// module types a different single-instance tree.
bool TypeListDiffers(const std::vector<ObjType*>& oldTypes, const SourceCodeUnit& unit, int32_t idClass);

// Two instance lists: a different length, or a single instance of the old list without a single
// instance of that name in the new one whose type's instance lists match, recursively.
bool InstanceTreeDiffers(const std::vector<ObjInst*>& oldList, const std::vector<ObjInst*>& newList);

// Orders the elements of the new typed-heap list like the old list's, by name; both hold the same
// number of elements (fatal otherwise).
void ReorderLikeOld(const std::vector<ObjType*>& oldList, void* newList);

// The storage's re-read of the project's units.
class IRereadStorage {
public:
    // Reads go to the storage even when the stored save date equals the unit's.
    virtual void SetRereadMode(bool on) = 0;
    virtual bool RereadLibrary(LibraryUnit& library) = 0;
    virtual bool RereadProject(Project& project) = 0;

protected:
    ~IRereadStorage() = default;
};

// The storage engine's reads, forced.
IRereadStorage& EngineRereadStorage();

// Reads every library of the project, then the project, again; false at the first failed read.
bool RereadProjectAndLibraries(Project& project, IRereadStorage& storage, bool& changed);

} // namespace TavSourceCodeStorage
