#pragma once
// The walk over the children of a type element that readers take in a fixed order, and the
// description that ends most of them.

#include "platform/xml/xml.h"

class ObjType;

// Each step looks at the current child only: a child that bears the name asked for is taken and the
// next becomes current; any other stays, so a child out of order is passed over with every child
// due before it.
class OIChildCursor {
public:
    explicit OIChildCursor(const platform::xml::Node& element);
    // The current child when it bears the name, else a null node.
    platform::xml::Node Take(const char* name);

private:
    platform::xml::Node current_;
};

// The text of a "Description" element (a null node gives none) becomes the type's description.
void ApplyTypeDescription(ObjType& type, const platform::xml::Node& description);
