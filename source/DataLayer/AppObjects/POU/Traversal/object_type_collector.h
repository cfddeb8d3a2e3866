#pragma once
// The model's own observer of application traversals: the distinct types that a set of applications
// uses, each once per collection and never one of the system library.

#include "source/DataLayer/AppObjects/POU/Traversal/application_traversal.h"

#include <unordered_set>
#include <vector>

class ObjInst;
class ObjType;

class ObjectTypeCollector final : public IRichApplicationRTObserver {
public:
    static ObjectTypeCollector& Instance();

    // Walks each application's root instance; found types are appended to result.
    void Collect(const std::vector<ObjInst*>& applicationRoots, bool skipApplicationTypes, bool reusableOnly,
                 std::vector<ObjType*>& result);
    void Update(uint32_t eventLow, uint32_t eventHigh) override;

    static constexpr uint32_t kMask = 0x80000FF7;

private:
    ObjectTypeCollector() = default;

    std::vector<ObjType*>* result_ = nullptr;
    std::unordered_set<const ObjType*> seen_;
    bool skipApplicationTypes_ = false;
    bool reusableOnly_ = false;
};

// Whether a unit is an application (the project model answers; until then none is).
using UnitIsApplication = bool (*)(const void* unit);
void SetUnitIsApplication(UnitIsApplication test);
