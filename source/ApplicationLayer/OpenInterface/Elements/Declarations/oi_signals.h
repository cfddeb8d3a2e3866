#pragma once
// The signals of a POU type in documents: written and read in one place, as a list inside a POU
// element and one by one through the automation operations.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class OIComponent;
class OIContentBuilder;
class OpenIF;
class POUType;
class Signal;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// The automation enumeration of signal kinds: one kind.
inline constexpr int32_t OI_SIGNAL = 0;

// Name, Path, Direction ("in", "out" or empty), AcknowledgeGroup and a Description when the signal
// has one. Standalone: a new document in document mode.
void WriteSignal(XMLTextWriter& writer, const OIComponent& component, const Signal& signal, bool standalone);
void WriteSignals(XMLTextWriter& writer, const OIComponent& component, const POUType& owner);

// The list road: every child of "Signals" in document order (each counts for the positions of the
// messages) becomes a signal of the builder's owner; a refused one is skipped with its message. In an
// owner of a SIL level a signal that does not give "AcknowledgeGroup" itself gets the group "0".
void ReadSignals(const platform::xml::Node& element, OIContentBuilder& builder);

// The automation operations; messages receives the messages document (the empty text on a failure
// before the element is read). New takes the method's name; Set the element's, so the signal can be
// renamed, and keeps its place.
HRESULT NewSignal(OpenIF* scope, int32_t kind, const CString& signalName, const CString& pathToParent,
                  const CString& content, std::u16string* messages);
HRESULT SetSignal(OpenIF* scope, int32_t kind, const CString& signalName, const CString& pathToParent,
                  const CString& content, std::u16string* messages);
