#pragma once
// The ConnectedApplications element of a controller: the applications it runs, written and read in
// one place. Reading replaces the controller's whole list; entries that cannot be used are reported
// as warnings and skipped.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class ControlSystem;
class MessageBucket;
class OIComponent;
class OpenIF;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// Standalone: a document of its own in document mode.
void WriteConnectedApplications(XMLTextWriter& writer, const OIComponent& component,
                                ControlSystem& controller, bool standalone);
HRESULT GetConnectedApplications(OpenIF* scope, const CString& controllerName, XMLTextWriter& writer);

HRESULT ReadConnectedApplications(OIComponent& component, ControlSystem* controller,
                                  const platform::xml::Node& element, MessageBucket& bucket);
// SetConnectedApplications: messages receives the messages document whatever the result, once the
// argument is there.
HRESULT SetConnectedApplications(OpenIF* scope, ControlSystem* controller, const CString& content,
                                 std::u16string* messages);
