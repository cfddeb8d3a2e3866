#pragma once
// The storage visitors' view of the units: each unit calls the operation of its own kind.

class Project;
class LibraryUnit;
class HWLibraryUnit;
class ApplicationUnit;
class ControlSystem;

class IFOUVisitor {
public:
    virtual ~IFOUVisitor() = default;
    virtual void VisitProject(Project* project) = 0;
    virtual void VisitLibrary(LibraryUnit* library) = 0;
    virtual void VisitHWLibrary(HWLibraryUnit* library) = 0;
    virtual void VisitApplication(ApplicationUnit* application) = 0;
    virtual void VisitControlSystem(ControlSystem* controller) = 0;
    virtual void VisitLibraryProjectConstants(LibraryUnit* library) = 0;
    virtual void VisitProjectConstants(Project* project) = 0;
    // Called by no unit; kept for the visitors that use it among themselves.
    virtual void VisitOther(void*) {}
};

// The hardware model's visitors over controllers.
class IControllerHWVisitor {
public:
    virtual ~IControllerHWVisitor() = default;
    virtual void VisitControlSystem(ControlSystem* controller) = 0;
};
