#include "source/ApplicationLayer/OpenInterface/Operations/oi_connection_lines.h"

#include "platform/xml/xml.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"

#include <locale>
#include <sstream>

namespace px = platform::xml;

namespace {

OIConnectionLineDrawer gLineDrawer = nullptr;

ObjInst* FindDeclarationInList(ObjInst* first, const char* ident) {
    for (ObjInst* member = first; member != nullptr; member = static_cast<ObjInst*>(SuccElem(member)))
        if (IdentEqual(member->OwnIdent(), ident))
            return member;
    return nullptr;
}

// A declaration of the owner that the diagram shows as one of the owner's own terminals.
bool IsOwnerDeclaration(const CMType& owner, const CString& name) {
    // A longer name would be cut to a different, possibly existing identifier.
    if (name.IsEmpty() || name.GetLength() > kIdentLength)
        return false;
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    return FindDeclarationInList(owner.FirstVariable(), ident) != nullptr ||
           FindDeclarationInList(owner.FirstParameter(), ident) != nullptr ||
           FindDeclarationInList(owner.FirstGlobalVariable(), ident) != nullptr ||
           FindDeclarationInList(owner.FirstExternalVariable(), ident) != nullptr;
}

} // namespace

bool IsGraphicalConnectionText(const std::string& text) {
    return text == "1" || text == "true";
}

double ReadCoordinate(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

std::vector<OIBendPoint> ReadBendPoints(const px::Node& connection) {
    std::vector<OIBendPoint> points;
    px::Node child = connection.FirstChild();
    while (child && child.Type() != px::NodeType::Element)
        child = child.NextSibling();
    if (!child || child.Name() != "Point")
        return points;
    for (; child; child = child.NextSibling()) {
        if (child.Type() != px::NodeType::Element)
            continue;
        std::string x;
        std::string y;
        child.GetAttribute("X", x);
        child.GetAttribute("Y", y);
        points.push_back({ReadCoordinate(x), ReadCoordinate(y)});
    }
    return points;
}

bool ResolveConnectionLine(CMType& owner, CMInst& instance, const CString& formalName,
                           const CString& actualParameter, OIConnectionLine& line) {
    CStringArray items;
    SplitPathItems(actualParameter, items);
    if (items.empty())
        return false;
    line.diagram = owner.GetPicture();
    line.instance = &instance;
    line.formalName = formalName;
    line.sibling = nullptr;
    line.owner = nullptr;
    if (IsOwnerDeclaration(owner, items[0])) {
        line.owner = &owner;
        line.terminal = actualParameter;
        return true;
    }
    if (CMInst* sibling = owner.FindSubModuleByText(items[0])) {
        line.sibling = sibling;
        line.terminal = LastPathItem(actualParameter);
        return true;
    }
    return false;
}

void SetOIConnectionLineDrawer(OIConnectionLineDrawer drawer) {
    NoteHookSlot("SetOIConnectionLineDrawer", drawer != nullptr);
    gLineDrawer = drawer;
}

bool DrawOIConnectionLine(OIConnectionLine& line) {
    if (gLineDrawer == nullptr)
        return false;
    gLineDrawer(line);
    return true;
}
