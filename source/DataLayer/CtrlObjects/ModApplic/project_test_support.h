#pragma once
// What the project model's tests share: the modules below set up once, a project in memory made the
// current project, stand-ins for the layers above that record what they were told, and a user
// security that refuses chosen units.

#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_callbacks.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace project_test {

// Records the hardware lists' news and counts controller configurations.
class FakeControllerServices : public IControllerServices {
public:
    FakeControllerServices() { SetControllerServices(this); }
    ~FakeControllerServices() override { SetControllerServices(nullptr); }
    CCO_ControllerConfig* CreateControllerConfig(ControlSystem&, const CString&, const CString&) override;
    void DeleteControllerConfig(CCO_ControllerConfig* config) override;
    bool IsControllerConfigLoaded(const CCO_ControllerConfig*) override { return true; }
    void ReleaseControllerObjects(ControlSystem&) override { ++released; }
    void AddApplicationToController(const CString& controller, const CString& application) override {
        events.push_back("add " + application.str() + " to " + controller.str());
    }
    void RemoveApplication(const CString& application) override {
        events.push_back("remove " + application.str());
    }

    int configs = 0;
    int released = 0;
    std::vector<std::string> events;
};

class FakeProjectView : public IProjectViewServices {
public:
    FakeProjectView() { SetProjectViewServices(this); }
    ~FakeProjectView() override { SetProjectViewServices(nullptr); }
    void ReportChange(void* object) override { changed.push_back(object); }
    void ShowStatusText(const char* key) override { texts.push_back(key); }
    std::vector<void*> changed;
    std::vector<std::string> texts;
};

// A project in memory as the current project, with helpers that add loaded units to it.
class ProjectFixture : public ::testing::Test {
protected:
    ProjectFixture();
    ~ProjectFixture() override;

    ApplicationUnit* AddApplication(const char* name, CVersion version = CVersion());
    LibraryUnit* AddLibrary(const char* name, CVersion version = CVersion());
    HWLibraryUnit* AddHWLibrary(const char* name, CVersion version = CVersion());
    ControlSystem* AddController(const char* name, CVersion version = CVersion());

    FakeControllerServices controllers;
    FakeProjectView view;
    Project* project;

private:
    Project* previous_;
};

// The names of a unit list, in order ("Lib 1.0-0").
std::vector<std::string> NamedVersions(const void* list);

// Refuses every operation on the units whose GUIDs it holds; everything else is allowed.
void RefuseUnits(const std::set<const FileOrganizationUnit*>& units);
// Refuses one operation on the unit, in addition to what is refused already.
void RefuseOperation(const FileOrganizationUnit& unit, int32_t operation);
void AllowAllUnits();

} // namespace project_test
