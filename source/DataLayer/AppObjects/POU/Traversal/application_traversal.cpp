#include "source/DataLayer/AppObjects/POU/Traversal/application_traversal.h"
#include "platform/os/hook_ledger.h"
#include "source/DataLayer/AppObjects/POU/Traversal/model_statics.h"

#include "runtime/base/error_handler.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "source/DataLayer/AppObjects/POU/Base/model_state.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kStructureError = "DAGDepthFirstTraversal, error in structure";
constexpr int32_t kPathRoom = 200;
constexpr uint32_t kPOUEvents = 0xF;
constexpr uint32_t kDataEvents = 0xFFFF0;
constexpr uint16_t kNoMark = 0xFFFF;

RTReferenceLocator gReferenceLocator = nullptr;

// The data lists in the order of the walk, with their events.
constexpr std::array<std::pair<MemberList, uint32_t>, 7> kDataLists = {{
    {MemberList::Variables, kRTVariable},
    {MemberList::Parameters, kRTParameter},
    {MemberList::CommunicationVariables, kRTCommunication},
    {MemberList::ExternalVariables, kRTExternal},
    {MemberList::GlobalVariables, kRTGlobal},
    {MemberList::SysGenVars, kRTSysGen},
    {MemberList::ExtensibleParameters, kRTExtensible},
}};

constexpr std::array<MemberList, 4> kPOULists = {MemberList::Programs, MemberList::FBInsts,
                                                 MemberList::CMInsts, MemberList::DiagramInsts};

// The first member of one of a POU type's lists; data types hold none.
void* FirstOfList(ObjType* type, MemberList list) {
    if (!type->IsPOUType())
        return nullptr;
    auto* pou = static_cast<POUType*>(type);
    switch (list) {
    case MemberList::Programs:
        return pou->FirstProgram();
    case MemberList::CMInsts:
        return pou->FirstCMInst();
    case MemberList::DiagramInsts:
        return pou->FirstDiagramInst();
    case MemberList::FBInsts:
        return pou->FirstFBInst();
    case MemberList::Parameters:
        return pou->FirstParameter();
    case MemberList::ExternalVariables:
        return pou->FirstExternalVariable();
    case MemberList::GlobalVariables:
        return pou->FirstGlobalVariable();
    case MemberList::CommunicationVariables:
        return pou->FirstCommunicationVariable();
    case MemberList::Variables:
        return pou->FirstVariable();
    case MemberList::SysGenVars:
        return pou->FirstSysGenVar();
    case MemberList::ExtensibleParameters:
        return pou->FirstExtensibleParameter();
    default:
        return nullptr;
    }
}

bool IsReferenceParameter(const DataInst* inst) {
    return inst->IsParameter() && (inst->IsByReference() || inst->IsModuleKind());
}

} // namespace

void SetRTReferenceLocator(RTReferenceLocator locator) {
    NoteHookSlot("SetRTReferenceLocator", locator != nullptr);
    gReferenceLocator = locator;
}

DAGDepthFirstTraversal::DAGDepthFirstTraversal() {
    path_ = __NewString(0, kPathRoom);
    identBuffer_ = __NewString(0, kIdentLength);
    pathFailed_ = path_ == nullptr || identBuffer_ == nullptr;
}

DAGDepthFirstTraversal::~DAGDepthFirstTraversal() {
    try {
        observers_.clear();
        DeleteString(&path_);
        DeleteString(&identBuffer_);
    } catch (...) {
        mPrint(2, "DAGDepthFirstTraversal, exception thrown in destructor");
    }
}

DAGDepthFirstTraversal::Record* DAGDepthFirstTraversal::Find(IRichApplicationRTObserver* observer) {
    for (Record& record : observers_)
        if (record.observer == observer)
            return &record;
    return nullptr;
}

void DAGDepthFirstTraversal::Attach(IRichApplicationRTObserver* observer, uint32_t maskLow,
                                    uint32_t maskHigh) {
    Assertion(Find(observer) == nullptr, "Attach, observer allready attached");
    observers_.push_back(Record{observer, maskLow, maskHigh});
    unionLow_ |= maskLow;
    unionHigh_ |= maskHigh;
}

void DAGDepthFirstTraversal::Detach(IRichApplicationRTObserver* observer) {
    bool found = false;
    unionLow_ = 0;
    unionHigh_ = 0;
    for (auto it = observers_.begin(); it != observers_.end();) {
        if (it->observer == observer) {
            it = observers_.erase(it);
            found = true;
            continue;
        }
        unionLow_ |= it->maskLow;
        unionHigh_ |= it->maskHigh;
        ++it;
    }
    Assertion(found, "Detach, observer not attached");
}

bool DAGDepthFirstTraversal::IsAttached(const IRichApplicationRTObserver* observer) const {
    for (const Record& record : observers_)
        if (record.observer == observer)
            return true;
    return false;
}

const ApplicationRTContext& DAGDepthFirstTraversal::GetContext() {
    context_.path = pathFailed_ ? nullptr : StringTextPtr(path_);
    return context_;
}

void DAGDepthFirstTraversal::HaltUpdatesPOUSubTree(IRichApplicationRTObserver* observer) {
    Record* record = Find(observer);
    Assertion(record != nullptr, "HaltUpdatesPOUSubTree, observer not attached");
    record->pouHalt = context_.pouNumber;
}

void DAGDepthFirstTraversal::HaltUpdatesDataInstSubTree(IRichApplicationRTObserver* observer) {
    Record* record = Find(observer);
    Assertion(record != nullptr, "HaltUpdatesDataInstSubTree, observer not attached");
    record->dataHalt = context_.pouNumber;
}

void DAGDepthFirstTraversal::Notify(uint32_t eventLow, uint32_t eventHigh) {
    const bool pouEvent = (eventLow & kPOUEvents) != 0;
    const bool dataEvent = (eventLow & kDataEvents) != 0;
    for (Record& record : observers_) {
        if (pouEvent && record.pouHalt == context_.pouNumber)
            record.pouHalt = kNoMark;
        if (record.dataHalt != context_.pouNumber)
            record.dataHalt = kNoMark;
        if ((record.maskLow & eventLow) == 0 && (record.maskHigh & eventHigh) == 0)
            continue;
        bool deliver = true;
        if (pouEvent)
            deliver = record.pouHalt == kNoMark;
        else if (dataEvent)
            deliver = record.pouHalt == kNoMark && record.dataHalt == kNoMark;
        if (deliver)
            record.observer->Update(eventLow, eventHigh);
    }
}

void DAGDepthFirstTraversal::PushName(ObjInst* inst) {
    if (pathFailed_)
        return;
    const CString name = inst->GetName();
    BufferToString(name.GetString(), std::min<int32_t>(name.GetLength(), kIdentLength), identBuffer_);
    const int32_t added = StringLength(identBuffer_) + (StringLength(path_) > 0 ? 1 : 0);
    if (StringLength(path_) + added > StringMaxLength(path_)) {
        const int32_t room = StringMaxLength(path_) + kPathRoom + 1;
        if (room > kStringMaxLength) {
            pathFailed_ = true;
            return;
        }
        pString larger = __NewString(0, room);
        if (larger == nullptr) {
            pathFailed_ = true;
            return;
        }
        CopyString(path_, larger);
        DeleteString(&path_);
        path_ = larger;
    }
    std::string text(StringTextPtr(path_), StringLength(path_));
    if (!text.empty())
        text += '.';
    text.append(StringTextPtr(identBuffer_), StringLength(identBuffer_));
    BufferToString(text.data(), static_cast<int32_t>(text.size()), path_);
    pushed_.push_back(static_cast<uint16_t>(added));
}

void DAGDepthFirstTraversal::PopName() {
    if (pathFailed_ || pushed_.empty())
        return;
    SetStringLength(path_, StringLength(path_) - pushed_.back());
    pushed_.pop_back();
}

void DAGDepthFirstTraversal::Traverse(ObjInst* root, uint32_t applicationContext) {
    ObjType* type = root->GetType();
    Assertion(type != nullptr, kStructureError);
    // The recursive-type breaker runs once per traversal pass.
    StartReplacePass();
    type->RunReplaceRecursiveTypesOnce();
    if (path_ != nullptr)
        ClearString(path_);
    pushed_.clear();
    PushName(root);
    context_.applicationContext = applicationContext;
    context_.instance = root;
    context_.pouNumber = 1;
    Notify(kRTEnterRoot, 0);
    VisitDataLists(type);
    VisitPOULists(type, 1);
    context_.instance = root;
    context_.pouNumber = 1;
    Notify(kRTLeaveRoot, 0);
    PopName();
    context_.applicationContext = 0;
    context_.instance = nullptr;
    context_.pouNumber = kNoMark;
}

void DAGDepthFirstTraversal::VisitDataLists(ObjType* type) {
    for (const auto& [list, event] : kDataLists)
        if (unionLow_ & event)
            VisitDataInstances(FirstOfList(type, list), 0, event);
    context_.dataOffset = kNoMark;
}

void DAGDepthFirstTraversal::VisitPOULists(ObjType* type, uint16_t base) {
    for (MemberList list : kPOULists) {
        for (void* e = FirstOfList(type, list); e != nullptr; e = SuccElem(e)) {
            auto* inst = static_cast<POUInst*>(e);
            ObjType* instType = inst->GetType();
            if (instType == nullptr) {
                AssertFailed(kStructureError);
                continue;
            }
            uint16_t number = static_cast<uint16_t>(base + GetPOUOffset(inst));
            if (number == base) {
                // An instance placed at its holder's own number holds nothing of its own.
                Assertion(inst->GetDataSize() == 0,
                          "Error: POU Instance supposed to be empty in DAGDepthFirstTraversal.");
                number = kNoMark;
            }
            PushName(inst);
            context_.instance = inst;
            context_.pouNumber = number;
            Notify(kRTEnterPOU, 0);
            VisitDataLists(instType);
            VisitPOULists(instType, number);
            if (unionLow_ & kRTLeavePOU) {
                context_.instance = inst;
                context_.pouNumber = number;
                Notify(kRTLeavePOU, 0);
            }
            PopName();
        }
    }
}

void DAGDepthFirstTraversal::VisitDataInstances(void* first, uint16_t base, uint32_t event) {
    for (void* e = first; e != nullptr; e = SuccElem(e))
        VisitDataInstance(static_cast<DataInst*>(e), base, event, false, false);
}

void DAGDepthFirstTraversal::VisitComponents(ObjType* type, uint16_t base, bool referenceMode) {
    auto* dataType = static_cast<DataType*>(type);
    for (StructComponent* c = dataType->FirstComponent(); c != nullptr;
         c = static_cast<StructComponent*>(SuccElem(c)))
        VisitDataInstance(c, base, referenceMode ? kRTReferencedComponent : kRTComponent, true,
                          referenceMode);
}

void DAGDepthFirstTraversal::VisitDataInstance(DataInst* inst, uint16_t base, uint32_t event, bool component,
                                               bool referenceMode) {
    ObjType* type = inst->GetType();
    if (type == nullptr) {
        AssertFailed(kStructureError);
        return;
    }
    uint16_t offset = static_cast<uint16_t>(base + GetDataOffset(inst));
    PushName(inst);
    context_.instance = inst;
    context_.dataOffset = offset;
    Notify(event, 0);
    const bool communication = inst->IsCommunicationVariable();
    if ((!IsReferenceParameter(inst) || communication) && type->IsStructType()) {
        if (communication)
            offset = static_cast<uint16_t>(offset + 3); // past the variable's three-word header
        VisitComponents(type, offset, referenceMode);
    } else if (IsReferenceParameter(inst) && (unionLow_ & kRTReferencedComponent) &&
               gReferenceLocator != nullptr) {
        uint16_t targetPou = 0;
        uint16_t targetOffset = 0;
        if (gReferenceLocator(context_.applicationContext, context_.pouNumber, context_.dataOffset,
                              &targetPou, &targetOffset)) {
            const uint16_t savedPou = context_.pouNumber;
            context_.pouNumber = targetPou;
            if (!type->IsStructType()) {
                context_.dataOffset = targetOffset;
                Notify(kRTReferencedData, 0);
                Notify(kRTEndOfReferencedData, 0);
            } else {
                VisitComponents(type, targetOffset, true);
            }
            context_.pouNumber = savedPou;
        }
    }
    if (component) {
        if (!referenceMode) {
            if (unionLow_ & (kRTComponent << 8))
                Notify(kRTComponent << 8, 0);
        } else if (unionLow_ & kRTEndOfReferencedData) {
            context_.instance = inst;
            context_.dataOffset = offset;
            Notify(kRTEndOfReferencedData, 0);
        }
    } else {
        Assertion((event & 0xFF0) != 0 && (event & ~0xFF0u) == 0,
                  "DAGDepthFirstTraversal, unknown data event");
        if (unionLow_ & (event << 8))
            Notify(event << 8, 0);
    }
    PopName();
}

DAGDepthFirstTraversal& SharedTraversalEngine(RTEngineGroup group) {
    switch (group) {
    case RTEngineGroup::Compile: {
        static DAGDepthFirstTraversal engine;
        return engine;
    }
    case RTEngineGroup::Build: {
        static DAGDepthFirstTraversal engine;
        return engine;
    }
    case RTEngineGroup::OnlineDescription: {
        static DAGDepthFirstTraversal engine;
        return engine;
    }
    case RTEngineGroup::BatchStructure: {
        static DAGDepthFirstTraversal engine;
        return engine;
    }
    case RTEngineGroup::Model:
    default: {
        static DAGDepthFirstTraversal engine;
        return engine;
    }
    }
}

void TraverseApplication(ObjInst* root, IRichApplicationRTObserver* observer, uint32_t maskLow,
                         uint32_t maskHigh) {
    GetModelStatics();
    DAGDepthFirstTraversal& engine = SharedTraversalEngine(RTEngineGroup::Model);
    engine.Attach(observer, maskLow, maskHigh);
    engine.Traverse(root, 0);
    engine.Detach(observer);
}
