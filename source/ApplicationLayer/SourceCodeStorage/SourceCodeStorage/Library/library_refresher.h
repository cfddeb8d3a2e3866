#pragma once
// A loaded library that another workstation changed in the storage (a new name or version, types
// added, deleted or renamed, references changed) is brought up to date without being read anew: each
// item of the stored document is compared with what the library holds and only what differs changes,
// so that types still there keep their objects.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Library/library_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <memory>

namespace TavSourceCodeStorage {

class LibraryRefresher : public LibraryReader, public IUnitRefresher {
public:
    explicit LibraryRefresher(LibraryUnit* unit);
    ~LibraryRefresher() override;

    // Only what changed since the library was read, when it was read well; in full otherwise.
    void ReadDocument() override;
    // The four type lists against the storage's listing, without a document.
    virtual void RefreshSourceBlockLists();

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override;
    void ProcessVersionInfo() override;
    void ProcessAccessInfo() override;
    void ProcessConnectedLibraries() override;
    void ProcessDataTypes() override;
    void ProcessFunctionBlockTypes() override;
    void ProcessControlModuleTypes() override;
    void ProcessDiagramTypes() override;

    bool IsChanged() const { return m_changed != 0; }
    bool IsNameChanged() const { return m_nameChanged != 0; }

    // What the refresh visitor asks.
    void ProcessUnchanged() override;
    bool HasChangedModel() const override { return m_changed != 0; }
    bool NeedsSort() const override { return m_nameChanged != 0; }
    bool AreChildrenChanged() const override { return m_unitsListed != 0; }

private:
    void ProcessSourceBlockLists();
    // One kind of type: the stored list against the library's.
    void ReconcileTypes(int32_t idClass, const TypeReferenceList& stored, const TypeReferenceList& loaded);

    LibraryDataProvider m_model;
    uint8_t m_changed = false;
    uint8_t m_nameChanged = false;
};

// The library kind's reader for a library never read, its refresher for one read before.
std::unique_ptr<FOUReader> MakeLibraryRefresher(FileOrganizationUnit* unit);

} // namespace TavSourceCodeStorage
