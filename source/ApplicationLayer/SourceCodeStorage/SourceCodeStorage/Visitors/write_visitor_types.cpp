// The write visitor's type documents: one document per structured data type, function-block type,
// control-module and diagram type (reusable or single) and program, each type of a unit written after
// the types of the same unit that it uses, and the SFC viewer kept in step with each written POU type.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_source_code_visitor.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/obj_type_source_code_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/sfc_viewer_manager.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <algorithm>
#include <list>
#include <map>
#include <set>

namespace TavSourceCodeStorage {

namespace {

constexpr char kTypeWriteFile[] = "WriteSourceCodeVisitor_SIL";
constexpr char kTypeWriteMethod[] = "TavSourceCodeStorage::WriteSourceCodeVisitor::Write";

// The member types that order T among the types of its unit, by the unit list's kind.
void TypeDependencies(ObjType* type, int kind, std::vector<ObjType*>& dependencies) {
    dependencies.clear();
    auto consider = [&](ObjInst* member, bool structuredOnly, bool reusableOnly) {
        ObjType* used = member->GetType();
        if (used == nullptr || used->IsPlaceholderType() ||
            used->GetSourceCodeUnit() != type->GetSourceCodeUnit())
            return;
        if (structuredOnly && !used->IsStructType())
            return;
        if (reusableOnly && !used->IsReusable())
            return;
        dependencies.push_back(used);
    };
    if (kind == kIdClassData) {
        if (!type->IsDataType())
            return;
        for (ObjInst* component = static_cast<DataType*>(type)->FirstComponent(); component != nullptr;
             component = static_cast<ObjInst*>(SuccElem(component)))
            consider(component, true, false);
        return;
    }
    if (!type->IsPOUType())
        return;
    POUType* pou = CastToPOUType(type);
    auto walk = [&](ObjInst* first, bool reusableOnly) {
        for (ObjInst* member = first; member != nullptr; member = static_cast<ObjInst*>(SuccElem(member)))
            consider(member, false, reusableOnly);
    };
    if (kind == kIdClassFB)
        walk(pou->HasMemberList(MemberList::FBInsts) ? pou->FirstFBInst() : nullptr, false);
    else if (kind == kIdClassCM)
        walk(pou->HasMemberList(MemberList::CMInsts) ? pou->FirstCMInst() : nullptr, true);
    else if (kind == kIdClassDiagram)
        walk(pou->HasMemberList(MemberList::DiagramInsts) ? pou->FirstDiagramInst() : nullptr, false);
}

} // namespace

void OrderTypesByDependency(ObjType* first, int kind, std::vector<ObjType*>& ordered) {
    ordered.clear();
    std::list<ObjType*> pending;
    std::map<ObjType*, std::list<ObjType*>::iterator> isPending;
    std::vector<ObjType*> dependencies;
    for (ObjType* type = first; type != nullptr; type = static_cast<ObjType*>(SuccElem(type))) {
        if (kind == kIdClassData && type->IsBuiltInType())
            continue;
        TypeDependencies(type, kind, dependencies);
        if (dependencies.empty())
            ordered.push_back(type);
        else if (isPending.count(type) == 0)
            isPending.emplace(type, pending.insert(pending.end(), type));
    }
    while (!pending.empty()) {
        // Depth first from the first pending type; a type met again on the way closes a cycle, which
        // is broken by writing the type where it was met.
        std::vector<ObjType*> path{pending.front()};
        std::set<ObjType*> onPath{pending.front()};
        while (true) {
            ObjType* current = path.back();
            TypeDependencies(current, kind, dependencies);
            ObjType* next = nullptr;
            for (ObjType* used : dependencies)
                if (isPending.count(used) != 0 && onPath.count(used) == 0) {
                    next = used;
                    break;
                }
            if (next == nullptr) {
                ordered.push_back(current);
                const auto found = isPending.find(current);
                pending.erase(found->second);
                isPending.erase(found);
                break;
            }
            path.push_back(next);
            onPath.insert(next);
        }
    }
}

void WriteSourceCodeVisitor::WriteTypesInOrder(ObjType* first, int kind) {
    std::vector<ObjType*> ordered;
    OrderTypesByDependency(first, kind, ordered);
    for (ObjType* type : ordered)
        type->Accept(*this);
}

void WriteSourceCodeVisitor::WriteDataTypes(SourceCodeUnit* unit) {
    WriteTypesInOrder(unit->FirstDataType(), kIdClassData);
}

void WriteSourceCodeVisitor::WriteFBTypes(SourceCodeUnit* unit) {
    WriteTypesInOrder(unit->FirstFBType(), kIdClassFB);
}

void WriteSourceCodeVisitor::WriteCMTypes(SourceCodeUnit* unit) {
    WriteTypesInOrder(unit->FirstCMType(), kIdClassCM);
}

void WriteSourceCodeVisitor::WriteDiagramTypes(SourceCodeUnit* unit) {
    WriteTypesInOrder(unit->FirstDiagramType(), kIdClassDiagram);
}

void WriteSourceCodeVisitor::WriteType(ObjType* type) {
    if (type != nullptr)
        type->Accept(*this);
}

void WriteSourceCodeVisitor::WriteTypeDocument(ObjType* type, const char* writerName,
                                               ObjInst* singleInstance) {
    (void)singleInstance; // the translation finds a single type's instance itself
    if (StampsModel())
        type->StampWriteTime();
    ObjTypeSourceCodeWriter writer(type);
    writer.SetForce(m_bForceWrite);
    XMLTextWriter& text = writer.GetTextWriter();
    text.Reset();
    text.SetCheckSum(true);
    text.StartDocument();
    WriteTranslationOptions options;
    PrepareTranslation(options);
    CString errorText;
    const HRESULT hr = GetWriteModelServices().WriteType(*type, writerName, options, text, errorText);
    if (FAILED(hr))
        throw SourceError(hr, kIdsSourceWrite, kTypeWriteFile, kTypeWriteMethod, __LINE__,
                          type->GetQualifiedName(), errorText + " (OpenIF::" + writerName + ")", true);
    writer.Write(0);
}

void WriteSourceCodeVisitor::WriteOwnedTypes(ObjType* type) {
    if (!m_bRecursive)
        return;
    auto* module = static_cast<CMType*>(CastToPOUType(type));
    for (void* owned = First(module->GetSingleModTypeList()); owned != nullptr; owned = SuccElem(owned))
        static_cast<ObjType*>(owned)->Accept(*this);
}

void* WriteSourceCodeVisitor::VisitReusableModType(ReusableModType* type) {
    WriteTypeDocument(type, "GetControlModuleType", nullptr);
    WriteOwnedTypes(type);
    if (StampsModel())
        SFCViewerManager().Update(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitSingleModType(SingleModType* type) {
    WriteTypeDocument(type, "GetSingleControlModule", nullptr);
    WriteOwnedTypes(type);
    if (StampsModel())
        SFCViewerManager().Update(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitRootModType(RootModType* type) {
    // The application document carries the root module type itself.
    WriteOwnedTypes(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitReusableDiagramType(ReusableDiagramType* type) {
    WriteTypeDocument(type, "GetReusableDiagramType", nullptr);
    if (StampsModel())
        SFCViewerManager().Update(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitSingleDiagramType(SingleDiagramType* type) {
    WriteTypeDocument(type, "GetDiagram", type->GetSingleInstance());
    if (StampsModel())
        SFCViewerManager().Update(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitFBType(FBType* type) {
    WriteTypeDocument(type, "GetFunctionBlockType", nullptr);
    if (StampsModel())
        SFCViewerManager().Update(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitSingleProgType(SingleProgType* type) {
    WriteTypeDocument(type, "GetProgram", type->GetSingleInstance());
    if (StampsModel())
        SFCViewerManager().Update(type);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitStructType(StructType* type) {
    if (!type->IsBuiltInType())
        WriteTypeDocument(type, "GetDataType", nullptr);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitProgInst(ProgInst* instance) {
    ObjType* type = instance->GetType();
    if (type != nullptr && !type->IsReusable())
        type->Accept(*this);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitCMInst(CMInst* instance) {
    ObjType* type = instance->GetType();
    if (type != nullptr && !type->IsReusable())
        type->Accept(*this);
    return nullptr;
}

void* WriteSourceCodeVisitor::VisitDiagramInst(DiagramInst* instance) {
    ObjType* type = instance->GetType();
    if (type != nullptr && !type->IsReusable())
        type->Accept(*this);
    return nullptr;
}

} // namespace TavSourceCodeStorage
