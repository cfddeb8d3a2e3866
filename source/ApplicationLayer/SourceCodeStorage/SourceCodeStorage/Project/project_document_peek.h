#pragma once
// A look into a project document without opening the project: its name, its identity and the
// libraries and hardware libraries it connects. Nothing of the model changes but the temporary
// project the reader works on.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_reader.h"

namespace TavSourceCodeStorage {

class ProjectDocumentPeek final : public ProjectReader {
public:
    using ProjectReader::ProjectReader;

    void ProcessRootProperties() override;
    void ProcessAdminInfo() override {}
    void ProcessAccessInfo() override;
    void ProcessColorTable() override {}
    void ProcessApplicationFolders() override {}
    void ProcessApplications() override {}
    void ProcessLibraries() override;
    void ProcessHardwareLibraries() override;
    void ProcessControllers() override {}
    void ProcessProjectConstants() override {}
    void ProcessDifferenceReportSettings() override {}

    // The root element's Name and the access record's Guid (zero when it does not parse).
    CString Name;
    GUID Guid{};
    FOUPropertiesList Libraries;
    FOUPropertiesList HardwareLibraries;
};

} // namespace TavSourceCodeStorage
