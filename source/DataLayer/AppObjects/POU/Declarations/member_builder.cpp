#include "source/DataLayer/AppObjects/POU/Declarations/member_builder.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/guid.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/Base/active_unit_scope.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/Base/vari_tab_line_message.h"
#include "source/DataLayer/AppObjects/POU/Binding/module_editor_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block_loader.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_collections.h"
#include "source/DataLayer/AppObjects/POU/Resolve/resolve_services.h"
#include "source/DataLayer/AppObjects/POU/Types/member_index.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <cstring>
#include <utility>

namespace {

DeclarationEntry gDeclarationEntry = nullptr;
PictureVisibilitySetter gVisibilitySetter = nullptr;

// The object under operation is the type being read and the active program unit its unit, for as
// long as one element is made.
class ReadingScope {
public:
    explicit ReadingScope(ObjType* type) : previousObject_(GetObjectUnderOperation()) {
        SetObjectUnderOperation(type);
        if (IModelResolveServices* services = ModelResolveServices())
            previousUnit_ = services->SetActiveProgramUnit(type->GetSourceCodeUnit());
    }
    ~ReadingScope() {
        if (IModelResolveServices* services = ModelResolveServices())
            services->SetActiveProgramUnit(previousUnit_);
        SetObjectUnderOperation(previousObject_);
    }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    void* previousObject_;
    SourceCodeUnit* previousUnit_ = nullptr;
};

// The task an instance runs with, from "qualifier.name" or "name".
void SetTaskFromText(POUInst* inst, const CString& task) {
    const int dot = task.Find('.');
    ident qualifier;
    ident name;
    TextToIdent(qualifier, dot < 0 ? "" : task.Left(dot).GetString());
    TextToIdent(name, dot < 0 ? task.GetString() : task.Mid(dot + 1).GetString());
    inst->SetWithTask(qualifier, name);
}

// A single module type with its control-module instance, both named "Unnamed".
CMInst* NewUnnamedSingleModule() {
    ident unnamed;
    TextToIdent(unnamed, "Unnamed");
    auto* instance = new CMInst(unnamed);
    instance->SetSingleType(new SingleModType(unnamed));
    return instance;
}

int32_t CountInstances(const ObjType* type) {
    int32_t count = 0;
    for (const ObjInst* i = type->FirstInstance(); i != nullptr; i = i->NextInChain())
        ++count;
    return count;
}

bool ModelDeclarationEntry(int32_t kind, ObjType* pou, DeclarationRow& row, MessageBucket* bucket,
                           ObjInst** object) {
    HeapObj* made = nullptr;
    const bool ok = CreateDeclaration(kind, pou, row, -1, true, bucket, &made);
    *object = static_cast<ObjInst*>(made);
    return ok;
}

} // namespace

void SetDeclarationEntry(DeclarationEntry entry) {
    NoteHookSlot("SetDeclarationEntry", entry != nullptr);
    gDeclarationEntry = entry;
}

void SetPictureVisibilitySetter(PictureVisibilitySetter setter) {
    NoteHookSlot("SetPictureVisibilitySetter", setter != nullptr);
    gVisibilitySetter = setter;
}

void ObjType::AddToMemberIndex(ObjInst* member, int32_t listNumber) {
    if (memberIndex_ == nullptr || member == nullptr)
        return;
    const CString name = member->GetIndexName();
    memberIndex_->Enter(LowerCaseName(name.GetString(), static_cast<size_t>(name.GetLength())), member,
                        listNumber);
}

MemberBuilder::MemberBuilder(ObjType* type, const MemberBuilderOptions& options, MessageBucket* bucket)
    : type_(type), options_(options), bucket_(bucket) {
    options_.flags[3] = options.flags[3] && !options.flags[0];
}

MemberBuilder::~MemberBuilder() {
    for (void*& list : lists_)
        DeleteObjectList(&list);
    DeleteObjectList(&connections_);
}

void* MemberBuilder::List(int32_t number) const {
    return number >= 0 && number < static_cast<int32_t>(lists_.size()) ? lists_[static_cast<size_t>(number)]
                                                                       : nullptr;
}

void MemberBuilder::Link(int32_t list, void* object) {
    AppendToList(&lists_[static_cast<size_t>(list)], object);
}

template <class T>
T* MemberBuilder::Add(int32_t kind, int32_t list, const DeclarationRow& row, bool viaEntry) {
    ReadingScope scope(type_);
    DeclarationRow texts = row;
    const int dot = texts.type.Find('.');
    if (texts.qualifier.IsEmpty() && dot >= 0) {
        texts.qualifier = texts.type.Left(dot);
        texts.type = texts.type.Mid(dot + 1);
    }
    HeapObj* object = nullptr;
    if (viaEntry) {
        ObjInst* inst = nullptr;
        (gDeclarationEntry != nullptr ? gDeclarationEntry : ModelDeclarationEntry)(kind, type_, texts,
                                                                                   bucket_, &inst);
        object = inst;
    } else {
        CreateDeclaration(kind, type_, texts, -1, true, bucket_, &object);
    }
    if (object != nullptr)
        Link(list, object);
    return static_cast<T*>(object);
}

DataInst* MemberBuilder::AddVariable(const DeclarationRow& row) {
    return Add<DataInst>(kDeclVariable, kBuildVariables, row, true);
}

DataInst* MemberBuilder::AddExternalVariable(const DeclarationRow& row) {
    return Add<DataInst>(kDeclVariable, kBuildExternalVariables, row, false);
}

DataInst* MemberBuilder::AddGlobalVariable(const DeclarationRow& row) {
    return Add<DataInst>(kDeclVariable, kBuildGlobalVariables, row, false);
}

DataInst* MemberBuilder::AddCommunicationVariable(const DeclarationRow& row) {
    return Add<DataInst>(kDeclCommunicationVariable, kBuildCommunicationVariables, row, false);
}

Parameter* MemberBuilder::AddPortParameter(const DeclarationRow& row) {
    DeclarationRow texts = row;
    if (texts.direction == "in_out")
        texts.initialValue = CString();
    return Add<Parameter>(kDeclParameter, kBuildPortParameters, texts, false);
}

Parameter* MemberBuilder::AddPermissionParameter(const DeclarationRow& row) {
    return Add<Parameter>(kDeclParameter, kBuildPermissionParameters, row, true);
}

DataInst* MemberBuilder::AddStructComponent(const DeclarationRow& row) {
    return Add<DataInst>(kDeclStructComponent, kBuildStructComponents, row, false);
}

Signal* MemberBuilder::AddSignal(const DeclarationRow& row) {
    return Add<Signal>(kDeclSignal, kBuildSignals, row, false);
}

void MemberBuilder::SetGuid(POUInst* inst, const CString& guidText) {
    GUID guid;
    if (inst != nullptr && !guidText.IsEmpty() && GuidFromString(guidText.str(), &guid))
        inst->SetInstGUID(guid);
}

POUInst* MemberBuilder::AddFBInstance(const DeclarationRow& row, const CString& guidText) {
    auto* inst = Add<POUInst>(kDeclFBInstance, kBuildFBInstances, row, false);
    SetGuid(inst, guidText);
    return inst;
}

POUInst* MemberBuilder::AddProgram(const DeclarationRow& row, const CString& guidText) {
    ReadingScope scope(type_);
    HeapObj* object = nullptr;
    DeclarationRow texts = row;
    // A program instance is read like a function-block instance and then made a program instance.
    if (!CreateDeclaration(kDeclFBInstance, type_, texts, -1, true, bucket_, &object) && object == nullptr)
        return nullptr;
    if (object == nullptr)
        return nullptr;
    auto* fb = static_cast<FBInst*>(object);
    auto* program = new ProgInst(fb->OwnIdent());
    program->SetTypeNameIdent(fb->GetTypeNameIdent());
    program->SetTypeQualifierIdent(fb->GetTypeQualifierIdent());
    program->SetAccessLevel(fb->GetAccessLevel());
    program->SetForceLevel(fb->GetForceLevel());
    program->SetDescription(fb->DuplicateDescription());
    DeleteHeapObject(fb);
    Link(kBuildPrograms, program);
    SetGuid(program, guidText);
    return program;
}

CMInst* MemberBuilder::AddCMInstance(const DeclarationRow& row, const CString& guidText,
                                     const CString& visibility) {
    DeclarationRow texts = row;
    const CString task = texts.task;
    texts.task = CString(); // the task is set below, unless the import leaves tasks out
    auto* inst = Add<POUInst>(kDeclCMInstance, kBuildCMInstances, texts, false);
    if (inst == nullptr)
        return nullptr;
    SetGuid(inst, guidText);
    if (!task.IsEmpty() && IsValidQualifiedName(task) && !options_.importWithoutTasks)
        SetTaskFromText(inst, task);
    Assertion(inst->IsCMInst(), "Wrong class");
    SetCurrentCMInstance(static_cast<CMInst*>(inst));
    if (gVisibilitySetter != nullptr)
        gVisibilitySetter(currentCMInstance_, visibility == "visible", visibility == "invisible");
    return currentCMInstance_;
}

void MemberBuilder::SetCurrentCMInstance(CMInst* instance) {
    currentCMInstance_ = instance;
    DeleteObjectList(&connections_);
}

void CMInst::SetFromStoredTexts(const StoredCMInstTexts& texts, MemberBuilder& record) {
    if (!texts.task.IsEmpty() && IsValidQualifiedName(texts.task))
        SetTaskFromText(this, texts.task);
    if (!texts.description.IsEmpty()) {
        SuperStr description = nullptr;
        CStringToSuperString(texts.description, &description);
        SetDescription(description);
    }
    // A drawing that does not parse leaves the picture the instance has.
    if (!texts.picture.IsEmpty()) {
        if (void* picture = ModuleEditorServices().ParseModuleDrawing(texts.picture.GetString())) {
            SetCMInstPicture(*this, picture);
            ObjType* holder = GetHoldingType();
            if (holder != nullptr && holder->IsCMType() && !texts.noRefresh) {
                ActiveObjectScope object(holder);
                ActiveUnitScope unit(holder);
                ModuleEditorServices().RefreshPicture(static_cast<CMType*>(holder)->GetPicture());
            }
        }
    }
    if (gVisibilitySetter != nullptr)
        gVisibilitySetter(this, texts.visibility == "visible", texts.visibility == "invisible");
    GUID guid;
    if (!texts.guid.IsEmpty() && GuidFromString(texts.guid.str(), &guid))
        SetInstGUID(guid);
    SetInstFlag(1, texts.options[0]);
    SetInstFlag(2, texts.options[1]);
    SetAccessLevel(AccessLevelFromText(texts.accessLevel));
    SetForceLevel(ForceLevelFromText(texts.force));
    record.SetCurrentCMInstance(this);
}

CMInst* CreateSingleControlModule(ObjType* pou, const CString& task, const CString& description,
                                  MessageBucket* bucket) {
    if (!IsValidQualifiedName(task)) {
        AddVariTabLineMessage(bucket, 0, -1, kColTask, 0, "INVALIDTASK");
        return nullptr;
    }
    if (pou == nullptr || !pou->IsPOUType())
        return nullptr;
    auto* holder = static_cast<POUType*>(pou);
    CMInst* instance = NewUnnamedSingleModule();
    // "Unnamed", then "Unnamed_1", "Unnamed_2" ... until no member of the POU has the name.
    ident name;
    TextToIdent(name, "Unnamed");
    for (int32_t n = 1; holder->FindMember(name) != nullptr; ++n)
        TextIntToIdent(name, "Unnamed_", n);
    instance->SetIdent(name);
    holder->AppendCMInst(instance);
    if (!description.IsEmpty()) {
        SuperStr text = nullptr;
        CStringToSuperString(description, &text);
        instance->SetDescription(text);
    }
    if (!task.IsEmpty())
        SetTaskFromText(instance, task);
    return instance;
}

CMInst* MemberBuilder::AddCMInstanceByTypeGuid(const CString& name, const CString& typeGuidText,
                                               bool keepGuid, bool checkName) {
    ReadingScope scope(type_);
    ident instanceName;
    if (!checkName)
        TextToIdent(instanceName, name.GetString());
    else if (!CheckIdentifierColumn(name, -1, kColName, instanceName, bucket_))
        return nullptr;
    GUID guid;
    const bool guidParses = !typeGuidText.IsEmpty() && GuidFromString(typeGuidText.str(), &guid);
    ObjType* shared = nullptr;
    if (guidParses && type_->IsCMType())
        shared = static_cast<CMType*>(type_)->FindSingleModTypeByGUID(guid);
    CMInst* instance = nullptr;
    if (shared != nullptr && CountInstances(shared) <= 1) {
        ident unnamed;
        TextToIdent(unnamed, "Unnamed");
        instance = new CMInst(unnamed);
        ident blank;
        TextToIdent(blank, "");
        instance->SetTypeNameIdent(blank);
        instance->SetBoundTypeGUID(shared->GUIDRef());
        instance->SetSingleType(shared);
    } else {
        instance = NewUnnamedSingleModule();
        if (keepGuid && guidParses && shared == nullptr)
            instance->GetSingleType()->SetGUID(guid);
    }
    instance->SetIdent(instanceName);
    instance->SetHoldingType(type_);
    Link(kBuildCMInstances, instance);
    return instance;
}

CodeBlockType* MemberBuilder::AddCodeBlock(const char* name, const char* element, SuperStr& text,
                                           std::u16string xml, SeqRootBase*& sequence, bool sequenceFlag) {
    if (!type_->IsPOUType())
        return nullptr;
    if (std::strcmp(element, "SFCCodeBlock") == 0 && !sequenceFlag)
        return nullptr;
    ReadingScope scope(type_);
    ident blockName;
    TextToIdent(blockName, name);
    return LoadStoredCodeBlock(*static_cast<POUType*>(type_), element, blockName, text, std::move(xml),
                               sequence);
}

void MemberBuilder::TakeListCopies(const std::array<const void*, 13>& lists) {
    static constexpr int32_t kOrder[13] = {7, 4, 5, 6, 3, 2, 8, 10, 11, 12, 9, 13, 14};
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i] == nullptr)
            continue;
        void*& own = kOrder[i] == 2 ? connections_ : lists_[static_cast<size_t>(kOrder[i])];
        DeleteObjectList(&own);
        own = CopyObjectList(lists[i]);
    }
}

void MemberBuilder::HandListsToType() {
    if (type_->IsStructType()) {
        auto* structType = static_cast<StructType*>(type_);
        for (void* e = lists_[kBuildStructComponents]; e != nullptr;) {
            void* next = SuccElem(e);
            TakeOut(e);
            structType->AppendComponent(static_cast<StructComponent*>(e));
            e = next;
        }
        return;
    }
    if (!type_->IsPOUType())
        return;
    auto* pou = static_cast<POUType*>(type_);
    pou->AdoptVariableList(&lists_[kBuildVariables]);
    pou->AdoptExternalVariableList(&lists_[kBuildExternalVariables]);
    pou->AdoptGlobalVariableList(&lists_[kBuildGlobalVariables]);
    pou->AdoptCommunicationVariableList(&lists_[kBuildCommunicationVariables]);
    pou->AdoptParameterList(&lists_[kBuildPermissionParameters]);
    pou->AdoptParameterList(&lists_[kBuildPortParameters]);
    pou->AdoptSignalList(&lists_[kBuildSignals]);
    pou->AdoptProgramList(&lists_[kBuildPrograms]);
    pou->AdoptCMInstList(&lists_[kBuildCMInstances]);
    pou->AdoptFBInstList(&lists_[kBuildFBInstances]);
}
