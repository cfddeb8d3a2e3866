#pragma once
// When another engineer changed the project in the central storage (applications, folders,
// controllers, libraries or hardware libraries added, removed, renamed or moved, or the project
// settings changed), the refresher brings the loaded project up to date: each stored list is compared
// with what the model holds and only what differs is removed, changed or added; units that did not
// change are not read again. The re-reader serves a full re-read: it takes the stored names and
// versions of libraries and hardware libraries from the storage before it applies them.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"

#include <memory>

namespace TavSourceCodeStorage {

class ProjectRefresher : public ProjectReader, public IUnitRefresher {
public:
    explicit ProjectRefresher(Project* project);
    ~ProjectRefresher() override;
    static std::unique_ptr<FOUReader> Make(Project* project);

    // Only what changed since the project was read, when it was read well; in full otherwise.
    void ReadDocument() override;
    // Folders, applications and controllers from the storage's listing alone, without a document.
    virtual void RefreshUnitLists();
    virtual void UpdateLibraries(const FOUPropertiesList& libraries);
    virtual void UpdateHardwareLibraries(const FOUPropertiesList& libraries);
    virtual void RemoveLibraries(const FOUPropertiesList& libraries);

    void ProcessRootProperties() override;
    void ProcessAccessInfo() override {}
    void ProcessColorTable() override;
    void ProcessApplicationFolders() override;
    void ProcessApplications() override;
    void ProcessLibraries() override;
    void ProcessHardwareLibraries() override;
    void ProcessControllers() override;

    // What the refresh visitor asks.
    void ProcessUnchanged() override;
    bool HasChangedModel() const override { return m_changed != 0 || m_unitsRead != 0; }
    bool AreChildrenChanged() const override { return m_unitsRead != 0; }

protected:
    ProjectDataProvider m_model;
    uint8_t m_changed = false;
};

class ProjectReReader : public ProjectRefresher {
public:
    using ProjectRefresher::ProjectRefresher;
    ~ProjectReReader() override;
    static std::unique_ptr<FOUReader> Make(Project* project);

    void AddLibraries(const FOUPropertiesList& libraries) override;
    void AddHardwareLibraries(const FOUPropertiesList& libraries) override;
    void UpdateLibraries(const FOUPropertiesList& libraries) override;
    void UpdateHardwareLibraries(const FOUPropertiesList& libraries) override;
    void RemoveLibraries(const FOUPropertiesList& libraries) override;
};

} // namespace TavSourceCodeStorage
