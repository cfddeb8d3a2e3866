#pragma once
// The HardwareType element: one hardware type of a hardware library with its icons, flags, display
// mode and files, written and read in one place.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class HWType;
class MessageBucket;
class OIComponent;
class OpenIF;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// Standalone: a document of its own in document mode. Description and files only with full content.
void WriteHardwareType(XMLTextWriter& writer, const OIComponent& component, const HWType& type,
                       bool standalone);
// GetHardwareType: the document of the type (the shell found it).
HRESULT GetHardwareType(OpenIF* scope, const HWType* type, XMLTextWriter& writer);

// The built-in icon names an icon name without ".ico" may take; the icon manager registers them.
using OIBuiltInIconQuery = bool (*)(const CString& name);
void SetOIBuiltInIconQuery(OIBuiltInIconQuery query);

// The element reader; warnings about icon names go into the bucket.
void ReadHardwareTypeElement(OIComponent& component, const platform::xml::Node& element, HWType& type,
                             MessageBucket& bucket);
HRESULT ReadHardwareTypeDocument(OIComponent& component, HWType& type, const CString& content,
                                 MessageBucket& bucket);
// SetHardwareType for the automation body and the storage's import: the library's checks, the
// document, the messages document in messages, the type as the scope's current hardware type.
HRESULT SetHardwareType(OpenIF* scope, HWType* type, const CString& content, std::u16string* messages);
