#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"

#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

OIContentBuilder::OIContentBuilder(POUType& owner, bool storageForm, MessageBucket* bucket)
    : owner_(owner), storageForm_(storageForm), bucket_(bucket) {}

OIContentBuilder::~OIContentBuilder() {
    for (void*& list : lists_)
        DisposeObjectList(&list);
    DisposeObjectList(&codeBlocks_);
}

void OIContentBuilder::AddCodeBlock(CodeBlockType* block) {
    codeBlocksNamed_ = true;
    AppendToList(&codeBlocks_, block);
}

void OIContentBuilder::StartList(MemberList list) {
    named_[static_cast<size_t>(list)] = true;
}

HeapObj* OIContentBuilder::Create(int32_t declarationKind, MemberList list, const DeclarationRow& row,
                                  int32_t position) {
    const auto index = static_cast<size_t>(list);
    StartList(list);
    HeapObj* object = nullptr;
    DeclarationFromTexts(declarationKind, &owner_, row, position, !storageForm_, bucket_, &object);
    if (object != nullptr)
        AppendToList(&lists_[index], object);
    return object;
}

void OIContentBuilder::Append(MemberList list, HeapObj* object) {
    StartList(list);
    AppendToList(&lists_[static_cast<size_t>(list)], object);
}

HeapObj* OIContentBuilder::FirstCollected(MemberList list) const {
    return static_cast<HeapObj*>(First(lists_[static_cast<size_t>(list)]));
}

namespace {

// The first member of one of the lists the builder fills, and the adoption of a collected list.
HeapObj* FirstOfBuiltList(POUType& owner, MemberList list) {
    switch (list) {
    case MemberList::Parameters:
        return owner.FirstParameter();
    case MemberList::ExtensibleParameters:
        return owner.FirstExtensibleParameter();
    case MemberList::Variables:
        return owner.FirstVariable();
    case MemberList::ExternalVariables:
        return owner.FirstExternalVariable();
    case MemberList::GlobalVariables:
        return owner.FirstGlobalVariable();
    case MemberList::CommunicationVariables:
        return owner.FirstCommunicationVariable();
    case MemberList::Signals:
        return owner.FirstSignal();
    case MemberList::FBInsts:
        return owner.FirstFBInst();
    case MemberList::CMInsts:
        return owner.FirstCMInst();
    case MemberList::DiagramInsts:
        return owner.FirstDiagramInst();
    default:
        return nullptr;
    }
}

void AdoptBuiltList(POUType& owner, MemberList list, void** from) {
    switch (list) {
    case MemberList::Parameters:
        owner.AdoptParameterList(from);
        break;
    case MemberList::ExtensibleParameters:
        owner.AdoptExtensibleParameterList(from);
        break;
    case MemberList::Variables:
        owner.AdoptVariableList(from);
        break;
    case MemberList::ExternalVariables:
        owner.AdoptExternalVariableList(from);
        break;
    case MemberList::GlobalVariables:
        owner.AdoptGlobalVariableList(from);
        break;
    case MemberList::CommunicationVariables:
        owner.AdoptCommunicationVariableList(from);
        break;
    case MemberList::Signals:
        owner.AdoptSignalList(from);
        break;
    case MemberList::FBInsts:
        owner.AdoptFBInstList(from);
        break;
    case MemberList::CMInsts:
        owner.AdoptCMInstList(from);
        break;
    case MemberList::DiagramInsts:
        owner.AdoptDiagramInstList(from);
        break;
    default:
        break;
    }
}

} // namespace

void OIContentBuilder::Commit() {
    if (codeBlocksNamed_) {
        while (CodeBlockType* old = owner_.FirstCodeBlock()) {
            TakeOut(old);
            DeleteHeapObject(old);
        }
        owner_.AdoptCodeBlocks(&codeBlocks_);
        DisposeObjectList(&codeBlocks_);
        codeBlocksNamed_ = false;
    }
    for (size_t i = 0; i < lists_.size(); ++i) {
        if (!named_[i])
            continue;
        const auto list = static_cast<MemberList>(i);
        while (HeapObj* old = FirstOfBuiltList(owner_, list)) {
            TakeOut(old);
            delete old;
        }
        AdoptBuiltList(owner_, list, &lists_[i]);
        DisposeObjectList(&lists_[i]);
        named_[i] = false;
        if (list == MemberList::FBInsts || list == MemberList::CMInsts || list == MemberList::DiagramInsts)
            for (HeapObj* inst = FirstOfBuiltList(owner_, list); inst != nullptr;
                 inst = static_cast<HeapObj*>(SuccElem(inst)))
                PlaceInstance(static_cast<ObjInst*>(inst), &owner_, 0);
    }
}

void ReadDeclarationList(const platform::xml::Node& element, OIContentBuilder& builder,
                         int32_t declarationKind, MemberList list,
                         const std::function<DeclarationRow(const platform::xml::Node&)>& rowOf) {
    builder.StartList(list);
    int32_t position = 1;
    for (platform::xml::Node child = FirstChildElement(element); child; child = NextElementSibling(child)) {
        if (HeapObj* made = builder.Create(declarationKind, list, rowOf(child), position))
            ReadTypeGuid(child, *static_cast<ObjInst*>(made));
        ++position;
    }
}
