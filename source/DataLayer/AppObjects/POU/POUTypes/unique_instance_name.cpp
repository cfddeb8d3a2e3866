#include "source/DataLayer/AppObjects/POU/POUTypes/unique_instance_name.h"

#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/element_family.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/type_names.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence_support.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {

enum class Scan { Programs, Diagrams, SeqRefs, Modules };

bool EndsInDigit(const std::string& text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.back()));
}

std::string WithoutTrailingDigits(std::string text) {
    while (EndsInDigit(text))
        text.pop_back();
    return text;
}

std::string NameAfterDigit(const CString& name) {
    std::string text = name.str();
    if (EndsInDigit(text))
        text += '_';
    return text;
}

// The base and the members to scan for the object being placed.
std::string BaseOf(const void* object, Scan& scan) {
    scan = Scan::Modules;
    if (object == nullptr)
        return std::string();
    if (IsTypeElement(object)) {
        const auto* type = static_cast<const ObjType*>(static_cast<const HeapObj*>(object));
        if (type->IsProgType()) {
            scan = Scan::Programs;
            std::string base =
                type->IsSingleProgType() ? std::string("Program") : NameAfterDigit(type->GetName());
            return IsValidIdentifierText(base.c_str()) ? base : std::string("Program");
        }
        if (type->IsDiagramType()) {
            scan = Scan::Diagrams;
            return "Diagram";
        }
        scan = Scan::SeqRefs;
        return NameAfterDigit(type->GetName());
    }
    if (IsInstanceElement(object)) {
        const auto* instance = static_cast<const ObjInst*>(static_cast<const HeapObj*>(object));
        const ObjType* type = instance->GetType();
        if (instance->IsModInst() && type != nullptr && type->IsSingleModType())
            return "SM";
        if (instance->IsPOUInst() && type != nullptr && type->IsReusable()) {
            if (!instance->IsModInst())
                scan = Scan::SeqRefs;
            return NameAfterDigit(type->GetName());
        }
        return std::string();
    }
    scan = Scan::SeqRefs;
    // Sequence nodes are not heap elements and come through their own overload.
    return ElemType(object) == vEqua ? "Equa" : "Seq";
}

// The number a member's name carries after the base; 0 when it is not the base followed by digits.
long NumberAfterBase(const CString& member, const std::string& base) {
    const std::string name = member.str();
    if (name.size() <= base.size() ||
        CString(name.substr(0, base.size()).c_str()).CompareNoCase(base.c_str()) != 0)
        return 0;
    long number = 0;
    for (size_t i = base.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
        number = number * 10 + (name[i] - '0');
        if (number > 99999999)
            return 0;
    }
    return number;
}

long HighestNumber(const void* first, const std::string& base) {
    long highest = 0;
    for (const void* e = first; e != nullptr; e = SuccElem(e))
        highest = std::max(highest, NumberAfterBase(static_cast<const ObjInst*>(e)->GetName(), base));
    return highest;
}

// Base and number within 32 characters; a base cut to make room gets "_" when it ends in a digit.
std::string Candidate(const std::string& base, long number) {
    const std::string digits = std::to_string(number);
    std::string front = base;
    if (front.size() + digits.size() > static_cast<size_t>(kIdentLength)) {
        front.resize(kIdentLength - digits.size());
        if (EndsInDigit(front)) {
            front.back() = '_';
        }
    }
    return front + digits;
}

long HighestSeqRefNumber(const POUType& holder, const std::string& base) {
    long highest = 0;
    for (const void* e = holder.FirstSeqRef(); e != nullptr; e = SuccElem(e)) {
        CString name;
        IdentToCString(static_cast<const SeqRef*>(e)->NameIdent(), name);
        highest = std::max(highest, NumberAfterBase(name, base));
    }
    return highest;
}

CString UniqueName(std::string base, Scan scan, const POUType& holder, const char* name) {
    if (name != nullptr && *name != '\0')
        base = WithoutTrailingDigits(name);
    long number = 1;
    switch (scan) {
    case Scan::Programs:
        number = HighestNumber(holder.FirstProgram(), base) + 1;
        break;
    case Scan::Diagrams:
        number = HighestNumber(holder.FirstDiagramInst(), base) + 1;
        break;
    case Scan::SeqRefs:
        number = HighestSeqRefNumber(holder, base) + 1;
        break;
    case Scan::Modules:
        number = HighestNumber(holder.FirstCMInst(), base) + 1;
        for (;;) {
            char ident[kIdentLength];
            TextToIdent(ident, Candidate(base, number).c_str());
            if (!IsSubModuleNameUsed(holder, ident))
                break;
            ++number;
        }
        break;
    }
    return CString(Candidate(base, number).c_str());
}

bool InList(const void* first, const char* ident) {
    for (const void* e = first; e != nullptr; e = SuccElem(e))
        if (IdentEqual(static_cast<const ObjInst*>(e)->OwnIdent(), ident))
            return true;
    return false;
}

} // namespace

bool IsSubModuleNameUsed(const POUType& holder, const char* ident) {
    // Below the root, instance names compete with the unit's type names instead.
    if (holder.IsRootModType())
        return IsTypeNameUsed(FindLookupUnit(&holder), ident);
    return InList(holder.FirstFBInst(), ident) || InList(holder.FirstCMInst(), ident) ||
           (holder.IsDiagramType() && InList(holder.FirstDiagramInst(), ident));
}

CString MakeUniqueInstanceName(const void* object, const POUType& holder, const char* name) {
    Scan scan = Scan::Modules;
    std::string base = BaseOf(object, scan);
    return UniqueName(std::move(base), scan, holder, name);
}

CString MakeUniqueInstanceName(const SeqNode& node, const POUType& holder, const char* name) {
    std::string base = node.IsList() ? std::string("Seq") : std::string(node.GetNameText().str());
    return UniqueName(std::move(base), Scan::SeqRefs, holder, name);
}
