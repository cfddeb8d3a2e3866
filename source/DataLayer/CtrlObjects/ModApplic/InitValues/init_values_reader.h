#pragma once
// Reading an "InitValues" element into a new init-value collection: one "InitValue" child per value,
// grouped into one record per POU path. What the storage's and the open interface's readers share;
// they check the paths, attach the collection to its type and report the change themselves.

#include "runtime/system/xml/xml_utility.h"

class ISDataCollection;
class POUType;

// The children are taken in document order whatever their element names; a missing attribute reads
// as the empty text, names and values are trimmed. A child whose "POUPath" equals the previous one's
// joins its record; another path finds its record without regard to case or starts a new one. The
// collection is built without change reports and handed out with them switched on. Null when the
// element is not "InitValues".
ISDataCollection* ReadInitValuesXML(const XMLNode& element, POUType* owner);
