#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Application/application_model_values.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kInternalLibraryFolder[] = "Libraries:";

CString IdentText(const char* id) {
    CString text;
    if (id != nullptr)
        IdentToCString(id, text);
    text.TrimRight();
    return text;
}

void AddReference(const ObjType* type, TypeReferenceList& out) {
    TypeReference& reference = out.emplace_back();
    type->GetIdent(reference.Name);
    reference.Guid = type->GUIDRef();
}

template <class Instance> void AddInstanceTypes(Instance* first, TypeReferenceList& out) {
    for (Instance* instance = first; instance != nullptr;
         instance = static_cast<Instance*>(SuccElem(instance))) {
        const ObjType* type = instance->GetType();
        if (type == nullptr)
            continue;
        TypeReference& reference = out.emplace_back();
        CStringToIdent(instance->GetName(), reference.Name);
        reference.Guid = type->GUIDRef();
    }
}

} // namespace

CString GetTaskConnection(const ApplicationUnit& application) {
    const CMInst* root = application.GetRootModule();
    if (root == nullptr || root->GetTaskName() == nullptr)
        return CString();
    const CString name = IdentText(root->GetTaskName());
    if (root->GetTaskQualifier() == nullptr)
        return name;
    return IdentText(root->GetTaskQualifier()) + "." + name;
}

void SetTaskConnection(ApplicationUnit& application, const CString& text) {
    CMInst* root = application.GetRootModule();
    if (root == nullptr)
        return;
    if (text.IsEmpty()) {
        root->SetWithTask(nullptr, nullptr);
        return;
    }
    ident qualifier, name;
    const int dot = text.Find('.');
    if (dot < 0) {
        CStringToIdent(text, name);
        root->SetWithTask(nullptr, name);
        return;
    }
    CStringToIdent(text.Left(dot), qualifier);
    CStringToIdent(text.Mid(dot + 1), name);
    root->SetWithTask(qualifier, name);
}

CString GetLibraryPathFor(const LibraryRef& reference, const SourceCodeUnit& unit) {
    const LibraryUnit* library = reference.GetTarget();
    if (library == nullptr)
        return reference.GetFilePath();
    const CString& from = unit.GetDirectory();
    const CString& to = library->GetDirectory();
    if (from.Find(kInternalLibraryFolder) == 0 || to.Find(kInternalLibraryFolder) == 0)
        return reference.GetFilePath();
    return RelativeFolder(from, to);
}

void CollectTypeReferences(const ApplicationUnit& application, SourceBlockList list, TypeReferenceList& out) {
    out.clear();
    int32_t idClass = -1;
    switch (list) {
    case SourceBlockList::DataTypes:
        idClass = kIdClassData;
        break;
    case SourceBlockList::FunctionBlockTypes:
        idClass = kIdClassFB;
        break;
    case SourceBlockList::ControlModuleTypes:
        idClass = kIdClassCM;
        break;
    case SourceBlockList::DiagramTypes:
        idClass = kIdClassDiagram;
        break;
    case SourceBlockList::Diagrams:
        AddInstanceTypes(application.FirstDiagram(), out);
        return;
    case SourceBlockList::Programs:
        AddInstanceTypes(application.FirstProgram(), out);
        return;
    }
    if (application.GetTypeDefs() == nullptr)
        return;
    for (ObjType* type = application.FirstObjTypeOfKind(idClass); type != nullptr;
         type = static_cast<ObjType*>(SuccElem(type)))
        if (!type->IsBuiltInType())
            AddReference(type, out);
}

} // namespace TavSourceCodeStorage
