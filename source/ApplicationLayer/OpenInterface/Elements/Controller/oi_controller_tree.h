#pragma once
// The controllers in the project tree: the Controllers collection and one Controller with its
// hardware units, tasks and connected applications and hardware libraries, or the one branch of it
// that a path names.

#include "runtime/base/cstring.h"

#include <cstdint>

class ControlSystem;
class FileOrganizationUnit;
class OIComponent;
class XMLTextWriter;

// Empty path: Controllers with every controller of the project; else the controller the first item
// names (OpenIFError OI_E_DOESNTEXIST when none) written with the rest. The owner is not used: every
// controller belongs to the project.
void WriteControllers(XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit* owner,
                      const CString& path, int32_t depth);
// Empty path: the Controller element, its children while the depth allows; else the branch the first
// item names, compared exactly: HWUnits, Tasks, ConnectedApplications, ConnectedHardwareLibraries
// (OpenIFError OI_E_PATH for any other).
void WriteController(XMLTextWriter& writer, OIComponent& component, const CString& path, int32_t depth,
                     ControlSystem& controller);

// The project tree writes its Controllers collection through WriteControllers from now on.
void RegisterOIControllerTree();
