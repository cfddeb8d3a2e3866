#pragma once
// Source-code units: applications and libraries. Each owns its type container and its sorted list of
// library references, and carries the resolve counters that the compiler raises while the unit is the
// active program unit.

#include "runtime/base/ident.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

class LibraryRef;
class LibraryUnit;
class ObjType;
class SignalPathMap;
class TypeDefs;

class SourceCodeUnit : public FileOrganizationUnit {
public:
    ~SourceCodeUnit() override;

    bool IsSourceCodeUnit() const override { return true; }
    bool IsApplication() const override;
    bool IsLibrary() const override;
    bool IsContentLoaded() const override { return typeDefs_ != nullptr; }
    ChangeStamp& GetChangeStamp() override { return stamps_[0]; }
    // Creates the type container when missing (an application also its root module instance).
    virtual void CreateContents();
    // Builds the object structure of the opened contents (and of what depends on them); with runCheck
    // the result is that of the opening check, else true.
    virtual bool OpenContents(bool reopen, bool runCheck) = 0;
    // Places every member of every type again, with the unit as the active program unit; the flag is
    // the placement's context flag.
    void BuildObjectStruct(int32_t flag);
    // The same for every bound referenced library first, then for the unit, all with flag 1.
    void BuildObjectStructWithLibraries();
    // Places every member again with a rebind request: blank binds what is unbound, "*" looks every
    // bound member up again, a type name those bound to it (object_structure_rebuild.cpp).
    void RebuildObjectStruct(const char* request);
    // Set by the build's marking of the units an application needs.
    bool HasBuildMark() const { return buildMark_ != 0; }
    void SetBuildMark(bool on) { buildMark_ = on ? 1 : 0; }
    // Appends the type to the container's list of its kind and makes the unit its owner; nothing
    // without a container.
    void InsertType(ObjType* type);
    void InsertDataType(ObjType* type);
    void InsertCMType(ObjType* type);
    void InsertDiagramType(ObjType* type);
    void InsertFBType(ObjType* type);
    void InsertProgType(ObjType* type);
    void InsertFuncType(ObjType* type);

    TypeDefs* GetTypeDefs() const { return typeDefs_; }
    ChangeStamp& GetStamp(int index) { return stamps_[index % 3]; }
    uint32_t GetStateWord(int index) const { return stateWords_[index & 1]; }
    void SetStateWord(int index, uint32_t value) { stateWords_[index & 1] = value; }
    // The MMS identifier: a length byte and up to 32 characters.
    const unsigned char* GetMMSIdentifier() const { return mmsIdent_; }
    void SetMMSIdentifier(const unsigned char* lengthAndText);

    // Library references, sorted by natural name order.
    void* GetLibraryRefList() const { return libraryRefs_; }
    LibraryRef* FirstLibraryReference() const;
    // Reuses a reference with that name and exact version (resolving it when unbound), else makes one
    // with the version fixed; the form with a library binds the new reference to it.
    LibraryRef* AddLibraryReference(const char* name, const CVersion& version);
    LibraryRef* AddLibraryReference(LibraryUnit* library);
    // Inserts before the first reference whose name is not smaller in natural order, then resolves it
    // when it has no target.
    void InsertLibraryRef(LibraryRef* reference);
    LibraryRef* FindLibraryReference(const char* name) const;
    LibraryRef* FindLibraryRefByNameAndVersion(const char* name, const CVersion& version) const;
    // Deletes the first reference with that name; false when there is none.
    bool DeleteLibraryReference(const char* name);
    // For units built outside the project: the referenced libraries leave the project's list and are
    // deleted with the references.
    void DeleteLibraryReferences();
    // Deletes the reference objects without touching bindings or counts; the list head stays.
    void DeleteLibraryRefObjects();
    // Binds again every bound reference whose name and version no longer match its target's.
    void RefreshLibraryReferences();
    // Gives the target of each library reference a reference to the target of each other one.
    bool LinkReferencedLibraries();

    // Resolve counters, raised while the unit is the active program unit.
    int32_t GetResolveErrorCount() const { return resolveErrors_; }
    int32_t GetResolveWarningCount() const { return resolveWarnings_; }
    int32_t GetMismatchWarningCount() const { return mismatchWarnings_; }
    int32_t GetCountedResolveErrors() const { return countedErrors_; }
    int32_t GetCountedResolveWarnings() const { return countedWarnings_; }
    void IncResolveErrors(bool counted);
    void IncResolveWarnings(bool counted);
    void IncMismatchWarnings() { ++mismatchWarnings_; }
    void ResetResolveCounters();
    void ResetCountedResolveErrors() { countedErrors_ = 0; }
    void ResetCountedResolveWarnings() { countedWarnings_ = 0; }
    uint32_t GetRecordedChangeCount() const { return recordedChangeCount_; }
    void SetRecordedChangeCount(uint32_t count) { recordedChangeCount_ = count; }

    // Type look-ups (names are 32-character identifiers). The local ones search the unit's own
    // container and leave its cursor after the hit; null without a container.
    ObjType* FindObjTypeLocal(const char* name, int32_t idClass) const;
    ObjType* FindDataType(const char* name) const;
    ObjType* FindCMType(const char* name) const;
    ObjType* FindDiagramType(const char* name) const;
    ObjType* FindFBType(const char* name) const;
    ObjType* FindProgType(const char* name) const;
    ObjType* FindFuncType(const char* name) const;
    ObjType* FindObjTypeByGUID(const GUID& guid, int32_t idClass) const;
    // The first type of an id class (0 to 5; another is fatal, "Wrong IdClass").
    ObjType* FirstObjTypeOfKind(int32_t idClass) const;
    // The type container's list of the id class (0 to 5; any other is fatal); null without a container.
    void* GetTypeContainerList(int32_t idClass) const;
    ObjType* FirstDataType() const { return FirstObjTypeOfKind(0); }
    ObjType* FirstCMType() const { return FirstObjTypeOfKind(1); }
    ObjType* FirstDiagramType() const { return FirstObjTypeOfKind(2); }
    ObjType* FirstFBType() const { return FirstObjTypeOfKind(3); }
    ObjType* FirstProgType() const { return FirstObjTypeOfKind(4); }
    ObjType* FirstFuncType() const { return FirstObjTypeOfKind(5); }
    // The system library, this unit, then the visible types of the referenced libraries; localOnly
    // searches this unit alone.
    ObjType* FindObjType(const char* name, int32_t idClass, bool localOnly);
    // Continues from the cursors: the system library, this unit, then each referenced library
    // (visible types only).
    ObjType* FindNextObjTypeByName(const char* name);
    // The system library, this unit, then every library of the project (visible types only).
    ObjType* FindObjTypeInAllUnits(const char* name, int32_t idClass);
    // The project's libraries that the unit does not reference (or only through an unresolved
    // reference).
    ObjType* FindObjTypeInProjectLibraries(const char* name, int32_t idClass);
    // A type named with a qualifier: this unit, the system library, blank (unique among the units
    // searched, functions excepted) or a referenced library; notFound is set when the qualifier
    // names no library the unit can reach.
    ObjType* ResolveQualifiedTypeRef(const char* qualifier, const char* name, int32_t idClass,
                                     bool* notFound);
    // "Lib.Type" or "Type"; a text of more components finds nothing.
    ObjType* ResolveQualifiedTypeName(const char* text, int32_t idClass, bool* notFound);
    LibraryUnit* FindReferencedLibrary(const char* name) const;
    LibraryRef* FindLibraryRefByGUID(const GUID& guid) const;
    // This unit, the system library or a library reached through resolved references whose name is
    // the text; each unit is visited once per search (the caller clears the visited flags first).
    SourceCodeUnit* FindDefiningUnit(const char* name);
    bool IsVisited() const { return visited_; }
    void SetVisited(bool on) { visited_ = on; }
    // The single control-module type that a dotted instance path names; null for anything else.
    ObjType* FindTypeOfPath(const char* path);
    // The unit's signal paths by signal name, made on first use; a copy of the unit starts without.
    SignalPathMap& GetSignalPaths();

protected:
    SourceCodeUnit(const char* name, const char* folder);
    // The type container is cloned for the copy; library references are copied with their binding.
    SourceCodeUnit(const SourceCodeUnit& other);
    void SetTypeDefs(TypeDefs* typeDefs) { typeDefs_ = typeDefs; }
    // A unit that goes stops being the project's active program unit.
    void ForgetActive();

private:
    TypeDefs* typeDefs_ = nullptr;
    ChangeStamp stamps_[3];
    uint32_t stateWords_[2] = {0, 0};
    unsigned char mmsIdent_[kIdentLength + 1] = {};
    void* libraryRefs_ = nullptr;
    int32_t resolveErrors_ = 0;
    int32_t resolveWarnings_ = 0;
    int32_t mismatchWarnings_ = 0;
    int32_t countedErrors_ = 0;
    int32_t countedWarnings_ = 0;
    uint32_t recordedChangeCount_ = 0;
    bool visited_ = false;
    SignalPathMap* signalPaths_ = nullptr;
    uint8_t buildMark_ = 0;
};
