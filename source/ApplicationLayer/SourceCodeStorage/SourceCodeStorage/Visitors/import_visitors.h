#pragma once
// The import of a project that lives in a project folder on disk into the central storage, in two
// visits. The read visitor reads the whole project from the folder into the model and gathers each
// unit's side files (cold-retain values, hardware unit and hardware library folders) in a staging
// folder; the write visitor then writes every unit into the central storage, each in a transaction of
// its own. Libraries and hardware libraries the central storage already holds are used from there and
// not imported again; the user decides for some of them. The caller switches the storage interface
// to its import mode for both visits.

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/rewrite_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/guid_less.h"

#include <set>
#include <vector>

class ApplicationFolder;

namespace TavSourceCodeStorage {

// The libraries and hardware libraries the import brings into the central storage, by identity.
using ImportMarks = std::set<GUID, GuidLess>;

class ImportReadVisitor : public ReadSourceCodeVisitor {
public:
    ImportReadVisitor(const CString& importFolder, Project* current);
    ~ImportReadVisitor() override;

    // The project is read from the import folder, which stays its directory.
    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    bool Visit(CC_Objects::IHWUnit* unit) override;
    void ListHWUnitChildren(CCO_HWUnit* unit, bool& changed) override;
    void HandleHWFileObject(HWFileObject* file) override;

    const ImportMarks& GetImportMarks() const { return m_importMarks; }
    bool IsMarkedForImport(const FileOrganizationUnit* unit) const;

    enum class ImportDecision { UseStored, Import, Abort };
    // Whether the library is imported, the stored one used, or the import aborted (after the user's
    // answer or the error box).
    static ImportDecision DecideImport(FileOrganizationUnit* unit, bool hardware);

    CString m_strImportFolder;

protected:
    std::unique_ptr<FOUReader> CreateProjectReader(Project* project) override;

private:
    template <class Work> void VisitLibraryUnit(FileOrganizationUnit* unit, bool hardware, Work visit);
    ImportMarks m_importMarks;
};

class ImportWriteVisitor : public ReWriteSourceCodeVisitor {
public:
    // marks: the libraries the read visitor marked for import.
    explicit ImportWriteVisitor(const ImportMarks& marks);
    ~ImportWriteVisitor() override;

    void VisitProject(Project* project) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    // The folder in the central storage, then (recursively) its sub-folders.
    void VisitApplicationFolder(ApplicationFolder* folder);
    void CollectLibraries(Project* project, std::vector<LibraryUnit*>& libraries) override;
    void CollectHWLibraries(Project* project, std::vector<HWLibraryUnit*>& libraries) override;
    void BeginTransaction(const CString& unitText) override;
    HRESULT CommitTransaction() override;
    void CancelTransaction() override;

private:
    // One step of the project write: in a transaction of its own when separate is set; a failed
    // commit raises with the block (and the storage's last error text when asked for).
    template <class Work>
    void ImportStep(const CString& unitText, const CString& block, bool separate, bool withLastError,
                    Work work);

    // Commits the open transaction of a project step; a failure raises with the storage's text.
    void CommitProjectStep(Project* project);

    const ImportMarks& m_importMarks;
    // The staging folders of the units written in the open transaction: removed once it commits.
    std::vector<CString> m_stagingFolders;
};

} // namespace TavSourceCodeStorage
