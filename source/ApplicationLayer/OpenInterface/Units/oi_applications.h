#pragma once
// The applications of the project in documents: the "Applications" collection of the project tree
// with the application folders, the "Application" element with its lists, and the operations that
// give an application's properties and its control modules.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>

class ApplicationUnit;
class FileOrganizationUnit;
class OIComponent;
class OpenIF;
class XMLTextWriter;

// The collection writer of "Applications" (owner: the project). A rest path names an application
// (OpenIFError OI_E_DOESNTEXIST when none) written with what follows; else the folders of the
// application folder tree (siblings, parents first) and every application in the project's order.
void WriteApplications(XMLTextWriter& writer, OIComponent& component, FileOrganizationUnit* owner,
                       const CString& restPath, int32_t depth);
// Empty rest path: "Application" with its attributes and, while the depth allows, its lists. Else the
// one list the first item names (case-sensitive; OpenIFError OI_E_PATH for any other item), without
// an "Application" around it.
void WriteApplication(XMLTextWriter& writer, OIComponent& component, const CString& restPath, int32_t depth,
                      ApplicationUnit& application);
// Files WriteApplications as the tree's "Applications" collection.
void RegisterApplicationWriters();

// "ApplicationProperties": Type ("Normal", "VMT", "CTA"), SimulationMark and SILLevel of the root
// module type.
HRESULT GetApplicationProperties(OpenIF* scope, const CString& applicationName, XMLTextWriter& writer);
// "ControlModules" of the application's root module, all levels deep.
HRESULT GetApplicationControlModules(OpenIF* scope, const CString& applicationName, XMLTextWriter& writer);
