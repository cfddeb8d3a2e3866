#pragma once
// Finds the two faults of a unit's library graph: one library reached in two versions, and a library
// that reaches itself again. The walk is depth-first over the library references; every library keeps
// one path per version in which it is reached, every cycle is kept once with the shortest path found.

#include "runtime/base/cstring.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

class LibraryUnit;
class SourceCodeUnit;

class LibraryPathNode final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vLibraryPathNode)
    LibraryPathNode(const CString& name, const CVersion& version) : name(name), version(version) {}
    CString name;
    CVersion version;
};

// A library in one version with one path to it, from the checked unit to the library.
class LibraryPath final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vLibraryPath)
    // Copies the path's nodes.
    LibraryPath(const CString& name, const CVersion& version, const void* path);
    LibraryPath(const LibraryPath&) = delete;
    LibraryPath& operator=(const LibraryPath&) = delete;
    ~LibraryPath() override;

    // "Main 1.0-0 -> LibA 2.1-0 -> LibB 1.0-3".
    CString ToText() const;
    LibraryPathNode* FirstNode() const { return static_cast<LibraryPathNode*>(First(path)); }

    CString name;
    CVersion version;
    void* path = nullptr; // list of LibraryPathNode, owned
};

// A library and the versions in which it is reached, in ascending version order.
class LibraryInUse final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vLibraryInUse)
    explicit LibraryInUse(const CString& name);
    LibraryInUse(const LibraryInUse&) = delete;
    LibraryInUse& operator=(const LibraryInUse&) = delete;
    ~LibraryInUse() override;

    LibraryPath* FirstPath() const { return static_cast<LibraryPath*>(First(paths)); }
    int32_t CountVersions() const;

    CString name;
    void* paths = nullptr; // list of LibraryPath, owned
    uint8_t knownBefore = 0;
};

class LibraryConflictChecker {
public:
    LibraryConflictChecker();
    LibraryConflictChecker(const LibraryConflictChecker&) = delete;
    LibraryConflictChecker& operator=(const LibraryConflictChecker&) = delete;
    virtual ~LibraryConflictChecker();

    void Check(SourceCodeUnit* unit);
    // The unit's graph, then only what the library would bring in when connected to the unit.
    void Check(SourceCodeUnit* unit, LibraryUnit* library);

    bool HasConflicts() const { return FirstConflict() != nullptr; }
    LibraryInUse* FirstConflict() const;
    LibraryInUse* NextConflict(const LibraryInUse* entry) const;

    // Ordered by name (case-sensitive).
    void* GetLibrariesInUse() const { return inUse_; }
    // LibraryPath entries whose path runs from the unit to the repeated library.
    void* GetCycles() const { return cycles_; }

private:
    void CollectReferences(SourceCodeUnit* unit, void* path, const CString* leftOut);
    void RecordInUse(const void* path);
    void RecordCycle(const void* path);

    void* inUse_ = nullptr;
    void* cycles_ = nullptr;
};
