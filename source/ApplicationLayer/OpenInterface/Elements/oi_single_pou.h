#pragma once
// What programs and diagrams, the single POUs of an application, share in documents: the reading of
// their element into the instance and its single type, and the attribute readers of instances.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class MessageBucket;
class OIComponent;
class ObjInst;
class ObjType;
class POUInst;
class POUType;
class SourceCodeUnit;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// "EnableModification" 0 ... "NotSet" 5, compared exactly; any other text (also none) "Read Only" 4.
void ReadAccessLevel(const platform::xml::Node& element, ObjInst& instance);
// Only with "Use Guids": a text in the 36-character form becomes the type's or the instance's
// identity; anything else is passed over silently.
void ApplyTypeGuid(const OIComponent& component, ObjType& type, const CString& text);
void ApplyInstGuid(const OIComponent& component, ObjInst& instance, const CString& text);
// "BatchObject" of a diagram: the kind names, also the older ones, compared exactly; anything else 0.
int32_t BatchObjectKindFromText(const CString& text);

// Reads a "Program" or "Diagram" element into the instance: its attributes, then the known children
// in their order (one standing out of order ends the reading of those due before it), replacing the
// single type's content as a whole; ownerPath names it in the messages. A failure leaves the
// instance and its type as they were.
HRESULT ReadSinglePOU(OIComponent& component, const platform::xml::Node& element, POUInst& instance,
                      const CString& ownerPath, MessageBucket& bucket);
// Parses and validates the text, whose root must be "Diagram" for a diagram and "Program" for a
// program, and reads it.
HRESULT ReadSinglePOUDocument(OIComponent& component, const CString& content, POUInst& instance,
                              const CString& ownerPath, MessageBucket& bucket);
// "Program" or "Diagram" (standalone: a new document in document mode); with full content the single
// type's declarations, init values and code follow the attributes, without it the type's instances to
// the depth. A rest path walks down to the instance it names and writes only that.
void WriteSinglePOU(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                    bool standalone, const CString& restPath = CString(), int32_t depth = -1);

// What a new program and a new diagram share: the application's root module for them (null, with the
// component's error set and its code in result, for no application or an empty name), and the new
// instance given its content (none: it stays empty; a content that fails takes it away again), its
// type made the scope's object in work and the messages document in messages.
POUType* NewSinglePOURoot(OIComponent& component, SourceCodeUnit* application, const CString& name,
                          HRESULT& result);
HRESULT FillNewSinglePOU(OIComponent& component, POUInst& created, const CString& content,
                         std::u16string& messages);
