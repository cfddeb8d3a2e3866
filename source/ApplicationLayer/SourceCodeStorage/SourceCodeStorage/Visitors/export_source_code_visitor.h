#pragma once
// The export visitor: writes project units as files into an export folder instead of the central
// storage, the documents the write visitor would store plus the hardware libraries' own files taken
// out of the file store. The caller switches the storage interface to its local-file mode. The model
// keeps everything but the product-version texts: no save time, time stamp, mark or status changes,
// and every unit gets its directory back, also when the export fails.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"

namespace TavSourceCodeStorage {

class ExportSourceCodeVisitor : public WriteSourceCodeVisitor {
public:
    explicit ExportSourceCodeVisitor(const CString& exportFolder);
    ~ExportSourceCodeVisitor() override;

    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit* library) override;
    void VisitProjectConstants(Project* project) override;
    void VisitAccessVariables(ControlSystem* controller) override;
    // In the unit's own order: the import reads every type before it resolves any.
    void WriteDataTypes(SourceCodeUnit* unit) override;
    void WriteFBTypes(SourceCodeUnit* unit) override;
    void WriteCMTypes(SourceCodeUnit* unit) override;
    void WriteDiagramTypes(SourceCodeUnit* unit) override;
    void PrepareTranslation(WriteTranslationOptions& options) override;
    void VisitHWType(HWType* type) override;
    bool Visit(CC_Objects::IHWUnit* unit) override;

    CString m_strExportFolder;
    bool m_bIncludeInternal = false;

protected:
    bool StampsModel() const override { return false; }
    // Makes the file present in its folder, which points at the export folder while it is exported.
    void AddHWFileObjectToFSD(HWFileObject* file) override;

private:
    // The unit's document into the export folder, then what work adds, with the unit's directory
    // pointing at the export folder until the end.
    template <class Work> void ExportContainer(FileOrganizationUnit* unit, FOUWriter& writer, Work work);
};

} // namespace TavSourceCodeStorage
