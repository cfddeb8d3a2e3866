// The refresh visitor's visits of the POU and data types of a library or application: each type's
// document is read again when its stored save date differs and handed to the object XML translation.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/obj_type_source_code_reader.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

namespace TavSourceCodeStorage {

namespace {

// The type's name in messages: the application's name, or the library's name and version, then the
// type's name.
CString TypeSourceBlock(ObjType* type) {
    SourceCodeUnit* unit = type->GetSourceCodeUnit();
    CString block;
    if (unit != nullptr)
        block = unit->IsApplicationUnit() ? unit->GetName() : unit->GetNamedVersion();
    return block + ", " + type->GetName();
}

// The single control modules that a control-module type holds are made by its document, so they are
// read after it, in list order, also when its own document was unchanged.
template <class Visitor> void AcceptContainedModules(const CMType& module, Visitor& visitor) {
    for (void* owned = First(module.GetSingleModTypeList()); owned != nullptr; owned = SuccElem(owned))
        static_cast<ObjType*>(owned)->Accept(visitor);
}

} // namespace

void RefreshSourceCodeVisitor::RunTypes(FileOrganizationUnit* unit, bool dataTypes, bool otherTypes) {
    auto* source = static_cast<SourceCodeUnit*>(unit);
    auto run = [this](ObjType* first) {
        for (ObjType* type = first; type != nullptr; type = static_cast<ObjType*>(SuccElem(type))) {
            try {
                type->Accept(*this);
            } catch (const SourceError& error) {
                ReportUnitError(error);
            }
        }
    };
    if (dataTypes)
        run(source->FirstDataType());
    if (otherTypes) {
        run(source->FirstFBType());
        run(source->FirstCMType());
        run(source->FirstDiagramType());
    }
}

void RefreshSourceCodeVisitor::RunApplication(ApplicationUnit* application, bool x, bool y) {
    RunTypes(application, x, y);
    // The application's programs, diagrams and single control modules have private types that hang on
    // the root module type, where the writer finds them too; the unit's type lists hold only reusable
    // types, so no type is read twice. Programs are asked for on every refresh of the application's
    // content, diagrams and single control modules also when a type below it changed, as the diagram
    // and control-module types are.
    RootModType* root = application->GetRootModType();
    if (root == nullptr)
        return;
    auto run = [this](ObjInst* first, bool (ObjType::*isSingle)() const) {
        for (ObjInst* instance = first; instance != nullptr;
             instance = static_cast<ObjInst*>(SuccElem(instance))) {
            ObjType* type = instance->GetType();
            if (type == nullptr || !(type->*isSingle)())
                continue;
            try {
                type->Accept(*this);
            } catch (const SourceError& error) {
                ReportUnitError(error);
            }
        }
    };
    if (x)
        run(root->FirstProgram(), &ObjType::IsSingleProgType);
    if (x || y)
        run(root->FirstDiagramInst(), &ObjType::IsSingleDiagramType);
    if (x || y) {
        for (void* owned = First(root->GetSingleModTypeList()); owned != nullptr; owned = SuccElem(owned)) {
            try {
                static_cast<ObjType*>(owned)->Accept(*this);
            } catch (const SourceError& error) {
                ReportUnitError(error);
            }
        }
    }
}

std::unique_ptr<ObjTypeSourceCodeReader> RefreshSourceCodeVisitor::CreateObjTypeReader(ObjType* type) {
    return std::make_unique<ObjTypeSourceCodeReader>(type);
}

// cleanRule: 0 none, 1 the types' clean mark, 2 the tracker's mark directly.
void RefreshSourceCodeVisitor::VisitType(ObjType* type, const char* setter, bool /*askTracker*/,
                                         int cleanRule) {
    // Types carry no tracking key of their own, so the tracker is not asked for them: the owning
    // unit's dirty test decided that its types are visited, and the stored save date decides the rest.
    std::unique_ptr<ObjTypeSourceCodeReader> reader = CreateObjTypeReader(type);
    const bool loaded = type->GetSourceCodeStatus() == 1;
    reader->Read(loaded ? type->GetSaveDate() : 0);
    if (cleanRule != 0)
        SetCleanType(type);
    if (reader->GetText().empty())
        return;
    CString errorText;
    const HRESULT hr =
        GetRefreshModelServices().SetType(*type, setter, reader->GetText(), m_bReReadAfterWrite, errorText);
    if (FAILED(hr)) {
        type->SetSourceCodeStatus(2);
        const CString method = CString("TavSourceCodeStorage::RefreshSourceCodeVisitor::Visit") + setter;
        throw SourceError(hr, kIdsSourceRead, "RefreshSourceCodeVisitor_SIL", method.GetString(), __LINE__,
                          TypeSourceBlock(type), errorText + " (OpenIF::" + setter + ")", true);
    }
    type->SetSourceCodeStatus(1);
    MarkContentRead();
}

void* RefreshSourceCodeVisitor::VisitReusableModType(ReusableModType* type) {
    VisitType(static_cast<ObjType*>(type), "SetControlModuleType", true, 1);
    AcceptContainedModules(*type, *this);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitSingleModType(SingleModType* type) {
    VisitType(static_cast<ObjType*>(type), "SetSingleControlModule", false, 2);
    AcceptContainedModules(*type, *this);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitReusableDiagramType(ReusableDiagramType* type) {
    VisitType(static_cast<ObjType*>(type), "SetReusableDiagramType", true, 1);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitSingleDiagramType(SingleDiagramType* type) {
    VisitType(static_cast<ObjType*>(type), "SetDiagram", true, 1);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitFBType(FBType* type) {
    VisitType(static_cast<ObjType*>(type), "SetFunctionBlockType", true, 1);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitSingleProgType(SingleProgType* type) {
    VisitType(static_cast<ObjType*>(type), "SetProgram", false, 2);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitStructType(StructType* type) {
    VisitType(static_cast<ObjType*>(type), "SetDataType", false, 0);
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitProgInst(ProgInst*) {
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitCMInst(CMInst*) {
    return nullptr;
}

void* RefreshSourceCodeVisitor::VisitDiagramInst(DiagramInst*) {
    return nullptr;
}

} // namespace TavSourceCodeStorage
