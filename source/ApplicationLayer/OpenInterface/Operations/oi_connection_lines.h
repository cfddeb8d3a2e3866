#pragma once
// The line a control-module connection may get in its owner's diagram: where it ends (a terminal of
// the owner itself, or one of a sibling module) and the bend points it runs through. The diagram
// editor draws it from this record and makes its own point objects of the bend points; until the
// editor registers its drawer no line is drawn.

#include "runtime/base/cstring.h"

#include <string>
#include <vector>

class CMInst;
class CMType;
namespace platform::xml {
class Node;
}

// A bend point, in the diagram's coordinates.
struct OIBendPoint {
    double x = 0;
    double y = 0;
};

struct OIConnectionLine {
    // The owner's picture (null while the type has none).
    void* diagram = nullptr;
    // The line starts at this instance's formal parameter ...
    CMInst* instance = nullptr;
    CString formalName;
    // ... and ends at the terminal of the sibling module when there is one, else at the owner's.
    CMInst* sibling = nullptr;
    CMType* owner = nullptr;
    CString terminal;
    std::vector<OIBendPoint> points;
};

// "GraphicalConnection" is set only by exactly "1" or "true".
bool IsGraphicalConnectionText(const std::string& text);
// A coordinate written with "." as the decimal separator whatever the locale; a text that does not
// start with a number gives 0.
double ReadCoordinate(const std::string& text);
// The bend points of a "CMConnection" element: one per child element in document order ("X", "Y"),
// but none at all unless the first child is a "Point".
std::vector<OIBendPoint> ReadBendPoints(const platform::xml::Node& connection);

// The ends of the line for an actual parameter in the owner's diagram: the owner's terminal of the
// whole text when its first item names a variable, parameter, global or external variable of the owner
// (in that order); else the sibling module named by the first item, at its terminal of the last item.
// False when the first item names neither.
bool ResolveConnectionLine(CMType& owner, CMInst& instance, const CString& formalName,
                           const CString& actualParameter, OIConnectionLine& line);

// The diagram editor's drawer; it may take the points over.
using OIConnectionLineDrawer = void (*)(OIConnectionLine& line);
void SetOIConnectionLineDrawer(OIConnectionLineDrawer drawer);
// Hands the line to the registered drawer; false when none is registered.
bool DrawOIConnectionLine(OIConnectionLine& line);
