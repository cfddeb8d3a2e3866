#pragma once
// The read visitor on the main road: opening a project lets the project accept it. It is the refresh
// visitor with every decision to read only what changed taken out: it reads the project document and
// then every library, application, hardware library and controller document with the plain reader
// of its kind, the types, the hardware trees, tasks, access variables and the project constants.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

namespace TavSourceCodeStorage {

class ReadSourceCodeVisitor : public RefreshSourceCodeVisitor {
public:
    // current: the project the visited units belong to (a project visit sets it); force: the engine's
    // read override, which allows the read while online (checked by the engine before the visit).
    explicit ReadSourceCodeVisitor(Project* current, bool force = false);
    ~ReadSourceCodeVisitor() override;

    void VisitProject(Project* project) override;

protected:
    // A unit read is tracked from then on.
    void SetCleanController(ControlSystem* controller) override;
    void SetCleanApplication(ApplicationUnit* application) override;
    std::unique_ptr<FOUReader> CreateProjectReader(Project* project) override;
    std::unique_ptr<FOUReader> CreateControllerReader(ControlSystem* controller) override;
    std::unique_ptr<FOUReader> CreateApplicationReader(ApplicationUnit* application) override;
    std::unique_ptr<FOUReader> CreateHWLibraryReader(HWLibraryUnit* library) override;
    std::unique_ptr<FOUReader> CreateLibraryReader(LibraryUnit* library) override;
    // The project document with the project reader, then every unit of the project, the project's
    // current libraries set aside meanwhile.
    void ReadProjectAndUnits(Project* project);
    void LogReadingProject(Project* project) override;
    std::unique_ptr<SmartPerformanceMeasure> MeasureLibraries() override;
    std::unique_ptr<SmartPerformanceMeasure> MeasureHWLibraries() override;
    std::unique_ptr<SmartPerformanceMeasure> MeasureApplications() override;
    std::unique_ptr<SmartPerformanceMeasure> MeasureControllers() override;
    std::unique_ptr<SmartPerformanceMeasure> MeasureProjectConstants() override;
};

} // namespace TavSourceCodeStorage
