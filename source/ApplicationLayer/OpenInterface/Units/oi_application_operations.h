#pragma once
// The operations on an application as a whole: renaming it, setting its properties (SIL level and
// simulation mark of its root module) and its control modules from documents, and the storage's
// reading of the root module type of a stored application.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class ApplicationUnit;
class MessageBucket;
class OIComponent;
class OpenIF;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// The name may carry a folder path (only its last item is looked up). Checks the unit, the project's
// and the application's and its controllers' reservations, the new name (1 to 20 characters, free
// among the units, the central storage and the sub-folders of the application's folder) before the
// model renames the application; then the storage records the rename (a storage failure keeps the
// model's rename).
HRESULT RenameApplication(OpenIF* scope, const CString& applicationName, const CString& newName);

// "ApplicationProperties": SimulationMark ("1"/"true" set it, anything else clears it) and SILLevel
// (NonSIL, SIL2, SIL3 without regard to case; another text leaves the level). The application is the
// shell's (by GUID or name); null fails with OI_E_DOESNTEXIST after the text has been parsed.
HRESULT SetApplicationProperties(OpenIF* scope, ApplicationUnit* application, const CString& content);
HRESULT ReadApplicationProperties(OIComponent& component, ApplicationUnit* application,
                                  const platform::xml::Node& root);

// "ControlModules": replaces the control-module instances of the root module; its declarations stay.
// E_NOTIMPL while no reader of control-module lists is registered. messages receives the messages
// document in every case but a null argument.
HRESULT SetApplicationControlModules(OpenIF* scope, ApplicationUnit* application, const CString& content,
                                     std::u16string* messages);

// Not offered: E_NOTIMPL, nothing changes.
HRESULT SetApplicationVersion(OpenIF* scope, const CString& applicationName, int32_t major, int32_t minor,
                              int32_t revision);

// "RootModType" of a stored application, as the root module type's own writer gives it (an empty
// element for an application without one).
void WriteRootModType(XMLTextWriter& writer, const OIComponent& component, ApplicationUnit& application);
// The storage's reading of the "RootModType" element of a stored application: the diagram, the
// declarations, the control modules, the instance-specific init values and the description replace
// the root module type's content as a whole, children taken in their fixed order only.
HRESULT SetRootModType(OpenIF* scope, ApplicationUnit& application, const platform::xml::Node& element,
                       MessageBucket& bucket);
