#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_member_names.h"

#include "platform/xml/xml.h"
#include "runtime/base/cstring.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"

#include <set>
#include <string>

namespace px = platform::xml;

namespace {

constexpr const char* kMemberListNames[] = {"Parameters",     "CMParameters",      "ExtensibleParameters",
                                            "Variables",      "ExternalVariables", "CommVariables",
                                            "FunctionBlocks", "ControlModules",    "DiagramInstances"};
constexpr int kListedMemberNameMax = kIdentLength;
constexpr int kListedBlockNameMax = 24;
// A refused name is shown with at most this many characters.
constexpr int kShownNameMax = 40;

bool IsMemberListName(const std::string& name) {
    for (const char* list : kMemberListNames)
        if (name == list)
            return true;
    return false;
}

CString ShownName(const CString& name) {
    return name.GetLength() > kShownNameMax ? name.Left(kShownNameMax) + "..." : name;
}

// Adds the name to the set; refuses one that is there already.
void TakeUniqueName(std::set<std::string>& names, const CString& name) {
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    LowerCaseIdent(ident);
    if (!names.insert(std::string(ident, static_cast<size_t>(IdentLength(ident)))).second)
        throw OpenIFError(OI_E_ALREADYEXIST, ShownName(name) + " ", kOIMsgNameInUse);
}

CString TrimmedNameOf(const px::Node& element) {
    CString name = OIAttributeText(element, "Name");
    name.Trim();
    return name;
}

} // namespace

void CheckOIMemberNames(const OIComponent& component, const px::Node& element) {
    if (component.IsSourceCodeForm())
        return;
    std::set<std::string> members;
    std::set<std::string> blocks;
    for (px::Node list = FirstChildElement(element); list; list = NextElementSibling(list)) {
        const std::string listName = list.Name();
        const bool codeBlocks = listName == "CodeBlocks";
        if (!codeBlocks && !IsMemberListName(listName))
            continue;
        for (px::Node child = FirstChildElement(list); child; child = NextElementSibling(child)) {
            const CString name = TrimmedNameOf(child);
            if (codeBlocks) {
                if (name.GetLength() > kListedBlockNameMax || !IsValidObjectName(name, true))
                    throw OpenIFError(OI_E_NAME, ShownName(name) + " ", kOIMsgBadName);
                TakeUniqueName(blocks, name);
            } else {
                if (name.GetLength() > kListedMemberNameMax)
                    throw OpenIFError(OI_E_NAME, ShownName(name) + " ", kOIMsgBadName);
                // An empty name is the model's to refuse, with its position.
                if (!name.IsEmpty())
                    TakeUniqueName(members, name);
            }
        }
    }
}
