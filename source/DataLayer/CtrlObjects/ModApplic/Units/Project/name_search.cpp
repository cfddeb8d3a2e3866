#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/name_search.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

INameSearchOutput* gSearchOutput = nullptr;

void ReportHit(const CString& text) {
    if (gSearchOutput != nullptr)
        gSearchOutput->AddSection(text);
    mPrint(3, "%s", text.GetString());
}

CString TypePath(const ObjType& type) {
    return gSearchOutput != nullptr ? gSearchOutput->FullTypePath(type) : type.GetUnitQualifiedFullName();
}

CString InstancePath(const ObjInst& instance) {
    return gSearchOutput != nullptr ? gSearchOutput->FullInstancePath(instance)
                                    : instance.GetFullInstanceName();
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool IsSingleInstance(const ObjInst& instance) {
    return instance.GetSingleType() != nullptr && instance.GetType() == instance.GetSingleType() &&
           !instance.GetType()->IsReusable();
}

void SearchType(const ObjType& type, const CString& name) {
    if (type.GetName().CompareNoCase(name) == 0)
        ReportHit(TypePath(type));
    if (type.IsPOUType()) {
        const auto& pou = static_cast<const POUType&>(type);
        const ObjInst* const lists[] = {pou.FirstParameter(),        pou.FirstExtensibleParameter(),
                                        pou.FirstVariable(),         pou.FirstGlobalVariable(),
                                        pou.FirstExternalVariable(), pou.FirstFBInst(),
                                        pou.FirstCMInst(),           pou.FirstProgram(),
                                        pou.FirstDiagramInst()};
        for (const ObjInst* first : lists)
            SearchInstanceList(first, name);
        SearchCodeBlocks(pou.FirstCodeBlock(), name);
    } else if (type.IsDataType()) {
        SearchInstanceList(static_cast<const DataType&>(type).FirstComponent(), name);
    }
}

} // namespace

void SetNameSearchOutput(INameSearchOutput* output) {
    NoteHookSlot("SetNameSearchOutput", output != nullptr);
    gSearchOutput = output;
}

void SearchTypeList(const ObjType* first, const CString& name) {
    for (const ObjType* t = first; t != nullptr; t = static_cast<const ObjType*>(SuccElem(t)))
        SearchType(*t, name);
}

void SearchInstanceList(const ObjInst* first, const CString& name) {
    for (const ObjInst* i = first; i != nullptr; i = static_cast<const ObjInst*>(SuccElem(i))) {
        if (IsSingleInstance(*i))
            SearchType(*i->GetType(), name);
        else if (i->GetName().CompareNoCase(name) == 0)
            ReportHit(InstancePath(*i));
    }
}

void SearchCodeBlocks(const CodeBlockType* first, const CString& name) {
    for (const CodeBlockType* b = first; b != nullptr; b = static_cast<const CodeBlockType*>(SuccElem(b))) {
        CString blockName;
        b->GetNameString(blockName);
        const POUType* owner = b->GetOwner();
        const CString hit = (owner != nullptr ? TypePath(*owner) : CString()) + "." + blockName;
        if (blockName.CompareNoCase(name) == 0) {
            ReportHit(hit);
        } else if (b->IsSTCommon()) {
            const std::string text = Upper(static_cast<const TextBlockType*>(b)->GetTextString().str());
            if (text.find(Upper(name.str())) != std::string::npos)
                ReportHit(hit);
        }
    }
}

namespace {

void SearchUnit(const SourceCodeUnit& unit, const CString& name) {
    if (unit.GetName().CompareNoCase(name) == 0)
        ReportHit(unit.GetNamedVersion());
    const TypeDefs* types = unit.GetTypeDefs();
    if (types != nullptr)
        for (int32_t idClass :
             {kIdClassFunction, kIdClassData, kIdClassFB, kIdClassCM, kIdClassDiagram, kIdClassProgram})
            SearchTypeList(types->FirstOfKind(idClass), name);
    if (unit.IsApplicationUnit())
        if (const RootModType* root = static_cast<const ApplicationUnit&>(unit).GetRootModType())
            SearchType(*root, name);
}

} // namespace

void SearchName(const Project& project, const char* name) {
    const CString text(name);
    if (const LibraryUnit* system = GetSystemLib())
        SearchUnit(*system, text);
    for (const ApplicationUnit* a = project.FirstApplication(); a != nullptr;
         a = static_cast<const ApplicationUnit*>(SuccElem(a)))
        SearchUnit(*a, text);
    for (const LibraryUnit* l = project.FirstLibrary(); l != nullptr;
         l = static_cast<const LibraryUnit*>(SuccElem(l)))
        SearchUnit(*l, text);
}
