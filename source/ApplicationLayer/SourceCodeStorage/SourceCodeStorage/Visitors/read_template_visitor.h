#pragma once
// The template visitor fills a new project, application or controller from a template in the
// templates folder: the new, already named unit is pointed at the template's folder, read there from
// local files with the template readers, and given back its own name and directory. What the template
// gives the new unit gets new identities; types taken from installed libraries keep theirs. Nothing
// read from a template is marked clean in the entity tracker.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"

namespace TavSourceCodeStorage {

class ReadTemplateVisitor : public ReadSourceCodeVisitor {
public:
    // templateName: a name in the templates folder, or a folder there, a backslash and a name; empty
    // reads the unit where it is, under its own name.
    ReadTemplateVisitor(const CString& templateName, Project* current);
    ~ReadTemplateVisitor() override;

    void VisitProject(Project* project) override;
    void VisitLibrary(LibraryUnit* library) override;
    void VisitHWLibrary(HWLibraryUnit* library) override;
    void VisitApplication(ApplicationUnit* application) override;
    void VisitControlSystem(ControlSystem* controller) override;
    void VisitLibraryProjectConstants(LibraryUnit* library) override;
    void VisitProjectConstants(Project* project) override;
    void VisitAccessVariables(ControlSystem* controller) override;
    bool Visit(CC_Objects::IHWUnit* unit) override;
    void ListHWUnitChildren(CCO_HWUnit* unit, bool& changed) override;

    void* VisitReusableModType(ReusableModType* type) override;
    void* VisitSingleModType(SingleModType* type) override;
    void* VisitReusableDiagramType(ReusableDiagramType* type) override;
    void* VisitSingleDiagramType(SingleDiagramType* type) override;
    void* VisitFBType(FBType* type) override;
    void* VisitSingleProgType(SingleProgType* type) override;
    void* VisitStructType(StructType* type) override;

    // The folder a unit's template lies in and the name it is read under.
    static void TemplateTarget(const CString& templateName, CString& folder, CString& temporaryName);
    // A type read from a template: a new identity unless it comes from an installed library.
    static void RenewTypeIdentity(ObjType* type);

    bool IsInLibrary() const { return m_bInLibrary; }

protected:
    // Template units are not marked clean.
    void SetCleanType(ObjType*) override {}
    void SetCleanHWUnit(CCO_HWUnit*) override {}
    void SetCleanController(ControlSystem*) override {}
    void SetCleanApplication(ApplicationUnit*) override {}
    void SetCleanHWLibrary(HWLibraryUnit*) override {}
    void SetCleanLibrary(LibraryUnit*) override {}
    void SetCleanProject(Project*) override {}
    std::unique_ptr<FOUReader> CreateControllerReader(ControlSystem* controller) override;
    std::unique_ptr<FOUReader> CreateApplicationReader(ApplicationUnit* application) override;
    std::unique_ptr<FOUReader> CreateProjectReader(Project* project) override;
    void LogReadingController(ControlSystem* controller) override;
    void LogReadingApplication(ApplicationUnit* application) override;
    void LogReadingHWLibrary(HWLibraryUnit* library) override;
    void LogReadingLibrary(LibraryUnit* library) override;

private:
    // The local-file mode set to on for the work, restored afterwards however it ends.
    template <class Work> void WithLocalFiles(bool on, Work work);

    uint8_t m_bInLibrary = false;
    CString m_strTemplateName;
    CString m_strSavedControllerName;
};

} // namespace TavSourceCodeStorage
