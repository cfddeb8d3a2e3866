#pragma once
// What the project model needs of the layers above it (the hardware configuration model, the build,
// the project explorer, the project constants and folders), as call-back interfaces those layers
// register at their module set-up. Until one is registered the model answers as if that layer were
// absent: controllers without configuration objects, no hardware lists to keep in step, no project
// view to tell.

#include "runtime/base/cstring.h"

class ApplicationFolder;
class ApplicationUnit;
class CCO_ControllerConfig;
class ControlSystem;
class LibraryUnit;
class ProjectConstantRoot;

// The hardware configuration model's side of a controller.
class IControllerServices {
public:
    virtual ~IControllerServices() = default;
    // The controller's configuration object, made from its name and hardware text; null when none.
    virtual CCO_ControllerConfig* CreateControllerConfig(ControlSystem& controller, const CString& name,
                                                         const CString& hardwareText) = 0;
    virtual void DeleteControllerConfig(CCO_ControllerConfig* config) = 0;
    virtual bool IsControllerConfigLoaded(const CCO_ControllerConfig* config) = 0;
    // The controller's runtime hardware element, task control-system object and common settings.
    virtual void ReleaseControllerObjects(ControlSystem& controller) = 0;
    // The hardware control-system list: adds the application to the controller's entry when the
    // entry exists and does not hold it yet.
    virtual void AddApplicationToController(const CString& controller, const CString& application) = 0;
    // The hardware application list: the application's name leaves the hardware configuration.
    virtual void RemoveApplication(const CString& application) = 0;
};
void SetControllerServices(IControllerServices* services);
IControllerServices& ControllerServices();

// The project explorer: changes to show and texts for the status area.
class IProjectViewServices {
public:
    virtual ~IProjectViewServices() = default;
    // Counts a change of the object for the project view.
    virtual void ReportChange(void* object) = 0;
    // Shows a configuration text (by its 12-character key) with the active unit's name.
    virtual void ShowStatusText(const char* key) = 0;
};
void SetProjectViewServices(IProjectViewServices* services);
IProjectViewServices& ProjectViewServices();

// The members of the project that other Parts of the project model own and fill: application folders
// and the constants a copied library takes.
class IProjectMemberServices {
public:
    virtual ~IProjectMemberServices() = default;
    virtual void DeleteFolder(ApplicationFolder* folder) = 0;
    virtual void AddToFolder(ApplicationFolder* folder, ApplicationUnit* application) = 0;
    // A copied library takes the project constants of its source.
    virtual void CopyLibraryConstants(const LibraryUnit& source, LibraryUnit& copy) = 0;
};
void SetProjectMemberServices(IProjectMemberServices* services);
IProjectMemberServices& ProjectMemberServices();
