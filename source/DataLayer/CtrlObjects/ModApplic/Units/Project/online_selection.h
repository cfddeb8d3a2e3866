#pragma once
// The online-selection filter: with the setting "EnableSelectiveOnline" on, only the controllers
// selected for online, and the applications they run, take part in online operations.

#include <vector>

class ApplicationUnit;
class ControlSystem;
class Project;

// The controller's flag; true whatever it says while the filter is off.
bool IsControllerOnlineSelected(const ControlSystem& controller);
// The application's first controller must be resolved; then the online flag of its start-values
// control decides when it has one, else whether one of its controllers is selected.
bool IsOnlineSelected(const ApplicationUnit& application);
// The project's applications (controllers) that the filter lets through, in project order; the list
// is cleared first.
void GetApplications(const Project& project, std::vector<ApplicationUnit*>& out);
void GetControlSystems(const Project& project, std::vector<ControlSystem*>& out);

// The distribution answers the online-selection flag kept in an application's start-values control.
using StartValuesOnlineQuery = bool (*)(const void* control);
void SetStartValuesOnlineQuery(StartValuesOnlineQuery query);
