#pragma once
// The depth-first walk of an application's run-time instance tree, in the order its data lies in the
// controller: POU instances with their POU numbers, data instances with their offsets, and the dotted
// path of the node in hand. Observers subscribe to events by mask and may halt a subtree.

#include "runtime/base/pstring.h"

#include <cstdint>
#include <deque>
#include <list>

class DataInst;
class ObjInst;
class ObjType;

// Event codes (low word; the engine sends none in the high word).
inline constexpr uint32_t kRTEnterRoot = 0x1;
inline constexpr uint32_t kRTLeaveRoot = 0x2;
inline constexpr uint32_t kRTEnterPOU = 0x4;
inline constexpr uint32_t kRTLeavePOU = 0x8;
inline constexpr uint32_t kRTVariable = 0x10;
inline constexpr uint32_t kRTParameter = 0x20;
inline constexpr uint32_t kRTExternal = 0x40;
inline constexpr uint32_t kRTGlobal = 0x80;
inline constexpr uint32_t kRTSysGen = 0x100;
inline constexpr uint32_t kRTExtensible = 0x200;
inline constexpr uint32_t kRTCommunication = 0x400;
inline constexpr uint32_t kRTComponent = 0x800;
// A data event shifted by 8 bits is its leave event (0x1000 .. 0x80000).
inline constexpr uint32_t kRTReferencedData = 0x10000000;
inline constexpr uint32_t kRTReferencedComponent = 0x20000000;
inline constexpr uint32_t kRTEndOfReferencedData = 0x40000000;
inline constexpr uint32_t kRTErrorRecovery = 0x80000000;

struct ApplicationRTContext {
    uint32_t applicationContext = 0;
    ObjInst* instance = nullptr;
    uint16_t pouNumber = 0xFFFF;
    uint16_t dataOffset = 0xFFFF;
    const char* path = nullptr; // null when the path could not be kept
};

class IRichApplicationRTObserver {
public:
    virtual ~IRichApplicationRTObserver() = default;
    virtual void Update(uint32_t eventLow, uint32_t eventHigh) = 0;
};

class ApplicationRTTraverser {
public:
    virtual ~ApplicationRTTraverser() = default;
    virtual void Attach(IRichApplicationRTObserver* observer, uint32_t maskLow, uint32_t maskHigh) = 0;
    virtual void Detach(IRichApplicationRTObserver* observer) = 0;
    virtual const ApplicationRTContext& GetContext() = 0;
    virtual void HaltUpdatesPOUSubTree(IRichApplicationRTObserver* observer) = 0;
    virtual void HaltUpdatesDataInstSubTree(IRichApplicationRTObserver* observer) = 0;
};

// Where a reference parameter points in the PC-side runtime: the POU number and offset that the
// reference held at (pou, offset) of the application holds. The runtime registers it.
using RTReferenceLocator = bool (*)(uint32_t applicationContext, uint16_t pou, uint16_t offset,
                                    uint16_t* targetPou, uint16_t* targetOffset);
void SetRTReferenceLocator(RTReferenceLocator locator);

class DAGDepthFirstTraversal final : public ApplicationRTTraverser {
public:
    DAGDepthFirstTraversal();
    ~DAGDepthFirstTraversal() override;
    DAGDepthFirstTraversal(const DAGDepthFirstTraversal&) = delete;
    DAGDepthFirstTraversal& operator=(const DAGDepthFirstTraversal&) = delete;

    void Attach(IRichApplicationRTObserver* observer, uint32_t maskLow, uint32_t maskHigh) override;
    void Detach(IRichApplicationRTObserver* observer) override;
    const ApplicationRTContext& GetContext() override;
    void HaltUpdatesPOUSubTree(IRichApplicationRTObserver* observer) override;
    void HaltUpdatesDataInstSubTree(IRichApplicationRTObserver* observer) override;

    void Traverse(ObjInst* root, uint32_t applicationContext);
    bool IsAttached(const IRichApplicationRTObserver* observer) const;
    uint32_t UnionMaskLow() const { return unionLow_; }

private:
    struct Record {
        IRichApplicationRTObserver* observer;
        uint32_t maskLow;
        uint32_t maskHigh;
        uint16_t pouHalt = 0xFFFF;
        uint16_t dataHalt = 0xFFFF;
    };

    Record* Find(IRichApplicationRTObserver* observer);
    void Notify(uint32_t eventLow, uint32_t eventHigh);
    void VisitDataLists(ObjType* type);
    void VisitPOULists(ObjType* type, uint16_t base);
    void VisitDataInstances(void* first, uint16_t base, uint32_t event);
    void VisitDataInstance(DataInst* inst, uint16_t base, uint32_t event, bool component, bool referenceMode);
    void VisitComponents(ObjType* type, uint16_t base, bool referenceMode);
    void PushName(ObjInst* inst);
    void PopName();

    std::list<Record> observers_;
    ApplicationRTContext context_;
    uint32_t unionLow_ = 0x80000003;
    uint32_t unionHigh_ = 0;
    pString path_ = nullptr;
    pString identBuffer_ = nullptr;
    bool pathFailed_ = false;
    std::deque<uint16_t> pushed_;
};

// The shared engines, one per client group; nested traversals use different engines.
enum class RTEngineGroup { Compile, Build, OnlineDescription, BatchStructure, Model };
DAGDepthFirstTraversal& SharedTraversalEngine(RTEngineGroup group);

// On the model's engine: attaches the observer, walks the tree with context zero, detaches it.
void TraverseApplication(ObjInst* root, IRichApplicationRTObserver* observer, uint32_t maskLow,
                         uint32_t maskHigh);
