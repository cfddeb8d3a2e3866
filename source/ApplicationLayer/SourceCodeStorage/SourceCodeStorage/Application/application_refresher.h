#pragma once
// An application whose stored document changed since it was read (another workstation saved it, or
// the project is read again) is brought up to date without being rebuilt: each item of the stored
// document is compared with the same item of the loaded application and only what differs changes.
// Types, diagrams and programs are matched by identity: one present on both sides is kept (and
// renamed when its name changed), one only in the model is deleted, one only in the document is made
// empty so that its own document is read afterwards.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <memory>

namespace TavSourceCodeStorage {

class ApplicationRefresher : public ApplicationReader, public IUnitRefresher {
public:
    explicit ApplicationRefresher(ApplicationUnit* unit);
    ~ApplicationRefresher() override;

    // Only what changed since the application was read, when it was read well; in full otherwise.
    void ReadDocument() override;
    // The six unit lists against the storage's listing, without a document.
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
    void ProcessDiagrams() override;
    void ProcessPrograms() override;
    void ProcessRootModType() override;

    bool IsChanged() const { return m_changed != 0; }

    // What the refresh visitor asks.
    void ProcessUnchanged() override;
    bool HasChangedModel() const override { return m_changed != 0; }
    bool AreChildrenChanged() const override { return m_unitsListed != 0; }

private:
    void ReconcileList(SourceBlockList list, const TypeReferenceList& stored,
                       const TypeReferenceList& loaded);

    ApplicationDataProvider m_model;
    uint8_t m_changed = false;
};

// The application kind's reader for an application never read, its refresher for one read before.
std::unique_ptr<FOUReader> MakeApplicationRefresher(FileOrganizationUnit* unit);
std::unique_ptr<FOUReader> MakeApplicationReader(FileOrganizationUnit* unit);

} // namespace TavSourceCodeStorage
