#pragma once
// The ConnectedLibraries element of an application or library and the ConnectedHardwareLibraries
// element of a controller, written and read in one place, and the exchange of one connected library
// or hardware library for another.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class ControlSystem;
class HWLibraryUnit;
class LibraryConflictChecker;
class MessageBucket;
class OIComponent;
class OpenIF;
class SourceCodeUnit;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// One ConnectedLibrary per library reference in list order: Name, the version, with "Use Guids" the
// library's GUID (the stored one while unresolved; lower case, empty for none), FilePath.
void WriteConnectedLibraries(XMLTextWriter& writer, const OIComponent& component, SourceCodeUnit& unit,
                             bool standalone);
// The same for a controller's hardware-library references.
void WriteConnectedHardwareLibraries(XMLTextWriter& writer, const OIComponent& component,
                                     ControlSystem& controller, bool standalone);
// GetConnectedLibraries of an application or library.
HRESULT GetConnectedLibraries(OpenIF* scope, SourceCodeUnit* unit, XMLTextWriter& writer);

// SetConnectedLibraries: the unit's references replaced as a whole by the document's valid entries
// (the last of several with one name), invalid ones discarded with a warning; the unit is rebuilt,
// written at once (outside the storage's form) and its POU types checked.
HRESULT SetConnectedLibraries(OpenIF* scope, SourceCodeUnit* unit, const CString& content,
                              std::u16string* messages);
HRESULT ReadConnectedLibraries(OIComponent& component, SourceCodeUnit* unit,
                               const platform::xml::Node& element, MessageBucket& bucket);
// ReplaceConnectedLibrary: the reference of the connected name goes over to the replacing library (a
// versioned name) unless that brings a library in two versions; the conflicts are the error text.
HRESULT ReplaceConnectedLibrary(OpenIF* scope, SourceCodeUnit* unit, const CString& connectedName,
                                const CString& replacingName);

// After a unit's library references changed: the unit placed again and, outside the storage's form,
// written at once, its POU types checked and the change reported.
HRESULT FinishLibraryReferenceChange(OIComponent& component, SourceCodeUnit& unit);
// Each conflict's paths after the conflict text, then the closing message's text.
CString LibraryConflictText(LibraryConflictChecker& checker, uint32_t closingMessage);

// SetConnectedHardwareLibraries: in the storage's form the document's list exactly; otherwise hardware
// libraries the controller's hardware uses stay, the document's resolved ones are connected (basic
// libraries excepted), and the controller is written at once.
HRESULT SetConnectedHardwareLibraries(OpenIF* scope, ControlSystem* controller, const CString& content,
                                      std::u16string* messages);
HRESULT ReadConnectedHardwareLibraries(OIComponent& component, ControlSystem* controller,
                                       const platform::xml::Node& element, MessageBucket& bucket);

// The hardware model's move of a controller's hardware units from the types of one hardware library
// to those of another, with the reference exchanged; false when it refuses. The hardware model
// registers it; until then a controller without hardware configuration only has its reference
// exchanged, and one with a configuration is refused.
using OIHWLibraryReplacer = bool (*)(ControlSystem& controller, HWLibraryUnit& old, HWLibraryUnit& replacing);
void SetOIHWLibraryReplacer(OIHWLibraryReplacer replacer);

// ReplaceConnectedHardwareLibrary: both names versioned; a basic library replaces a basic one only
// under the same name or when the controller holds no other; the controller is written at once.
HRESULT ReplaceConnectedHardwareLibrary(OpenIF* scope, ControlSystem* controller,
                                        const CString& connectedName, const CString& replacingName);
