#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_document_peek.h"

namespace TavSourceCodeStorage {

void ProjectDocumentPeek::ProcessRootProperties() {
    FOURootProperties properties;
    Provider().GetRootProperties(properties);
    Name = properties.Name;
}

void ProjectDocumentPeek::ProcessAccessInfo() {
    ProjectAccessData access;
    Provider().GetAccessInfo(access);
    Guid = access.Guid;
}

void ProjectDocumentPeek::ProcessLibraries() {
    Provider().GetLibraries(Libraries);
}

void ProjectDocumentPeek::ProcessHardwareLibraries() {
    Provider().GetHardwareLibraries(HardwareLibraries);
}

} // namespace TavSourceCodeStorage
