// Measures the model at the scale of a large project: creates, clones and destroys 10,000 POU types
// holding 1,000,000 instances, and reports the time per object and the heap bytes per instance beside a
// reference run in the same process (plain operator new and delete of blocks of the same sizes). Then
// looks types up by name in a type container of 100,000 data types, beside a walk of its list and a
// standard hash map of the same names.
//
//     pou_model_benchmark [types] [instances per type] [types in the container]
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/ident_equal.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

char* Ident(const char* prefix, int number) {
    static char ident[kIdentLength];
    char text[40];
    std::snprintf(text, sizeof text, "%s%d", prefix, number);
    TextToIdent(ident, text);
    return ident;
}

// One project's worth of types: function blocks, control modules and programs, each declaring
// variables, parameters and instances of earlier types.
std::vector<POUType*> MakeTypes(int typeCount) {
    std::vector<POUType*> types;
    types.reserve(static_cast<size_t>(typeCount));
    for (int t = 0; t < typeCount; ++t) {
        const int kind = t % 10;
        if (kind < 5)
            types.push_back(new FBType(Ident("FB", t)));
        else if (kind < 9)
            types.push_back(new ReusableModType(Ident("CM", t)));
        else
            types.push_back(new ReusableProgType(Ident("Prog", t)));
    }
    return types;
}

// The instance classes in their share: 60 % variables, 20 % parameters, 10 % function-block and 10 %
// control-module instances bound to earlier types.
enum class Kind { Variable, Parameter, FB, CM };
Kind KindOf(int t, int i) {
    const int k = i % 10;
    if (k < 6)
        return Kind::Variable;
    if (k < 8)
        return Kind::Parameter;
    return k == 8 || t < 10 ? Kind::FB : Kind::CM;
}

size_t SizeOf(Kind kind) {
    switch (kind) {
    case Kind::Variable:
        return sizeof(UserDefVar);
    case Kind::Parameter:
        return sizeof(Parameter);
    case Kind::FB:
        return sizeof(FBInst);
    case Kind::CM:
        return sizeof(CMInst);
    }
    return 0;
}

// The members' names, the same in every type: made before the clock runs.
std::vector<std::array<char, kIdentLength>> MemberNames(int perType) {
    std::vector<std::array<char, kIdentLength>> names(static_cast<size_t>(perType));
    for (int i = 0; i < perType; ++i)
        std::memcpy(names[static_cast<size_t>(i)].data(), Ident("m", i), kIdentLength);
    return names;
}

void AddInstances(std::vector<POUType*>& types, const std::vector<std::array<char, kIdentLength>>& names) {
    const int perType = static_cast<int>(names.size());
    for (size_t t = 0; t < types.size(); ++t) {
        POUType* type = types[t];
        for (int i = 0; i < perType; ++i) {
            const char* name = names[static_cast<size_t>(i)].data();
            switch (KindOf(static_cast<int>(t), i)) {
            case Kind::Variable:
                type->AppendVariable(new UserDefVar(name));
                break;
            case Kind::Parameter:
                type->AppendParameter(new Parameter(name));
                break;
            case Kind::FB: {
                auto* instance = new FBInst(name);
                type->AppendFBInst(instance);
                instance->SetType(types[t / 10 * 10]);
                break;
            }
            case Kind::CM: {
                auto* instance = new CMInst(name);
                type->AppendCMInst(instance);
                instance->SetType(types[t / 10 * 10 - 5]);
                break;
            }
            }
        }
    }
}

std::vector<POUType*> CloneAll(const std::vector<POUType*>& types) {
    std::vector<POUType*> clones;
    clones.reserve(types.size());
    for (POUType* type : types)
        clones.push_back(static_cast<POUType*>(type->Clone()));
    return clones;
}

// Each type takes its instances with it; the later types go first, so that the types their instances
// are bound to are still there.
void DestroyAll(std::vector<POUType*>& types) {
    for (auto it = types.rbegin(); it != types.rend(); ++it)
        delete *it;
    types = std::vector<POUType*>();
}

void Report(const char* what, double seconds, double objects, double referenceNsPerObject) {
    const double ns = seconds / objects * 1e9;
    std::printf("%-34s %8.3f s %9.0f ns/object", what, seconds, ns);
    if (referenceNsPerObject > 0)
        std::printf("  %6.2f x reference", ns / referenceNsPerObject);
    std::printf("\n");
}

// Look-ups by name in a container of that many data types: through the container, by a walk of its
// list (what a container without an index would do), and in a standard hash map of the names.
void MeasureLookups(int containerTypes) {
    auto* defs = new TypeDefs(nullptr);
    std::vector<std::array<char, kIdentLength>> names(static_cast<size_t>(containerTypes));
    std::unordered_map<std::string, ObjType*> reference;
    for (int t = 0; t < containerTypes; ++t) {
        std::memcpy(names[static_cast<size_t>(t)].data(), Ident("Type_", t), kIdentLength);
        auto* type = new SimpleType(names[static_cast<size_t>(t)].data());
        defs->Insert(type);
        reference.emplace(IdentFoldKey(type->OwnIdent()), type);
    }
    const int lookups = 100000;
    const int walks = 200;
    size_t found = 0;
    auto start = Clock::now();
    for (int i = 0; i < lookups; ++i)
        found += defs->FindObjType(names[static_cast<size_t>(i * 7919 % containerTypes)].data(),
                                   kIdClassData) != nullptr;
    const double indexed = Seconds(start) / lookups * 1e9;
    start = Clock::now();
    for (int i = 0; i < lookups; ++i)
        found += reference.count(IdentFoldKey(names[static_cast<size_t>(i * 7919 % containerTypes)].data()));
    const double hashed = Seconds(start) / lookups * 1e9;
    start = Clock::now();
    for (int i = 0; i < walks; ++i) {
        const char* name = names[static_cast<size_t>(i * 7919 % containerTypes)].data();
        for (void* e = defs->GetList(kIdClassData) ? First(defs->GetList(kIdClassData)) : nullptr;
             e != nullptr; e = SuccElem(e))
            if (IdentEqual(static_cast<ObjType*>(e)->OwnIdent(), name)) {
                ++found;
                break;
            }
    }
    const double walked = Seconds(start) / walks * 1e9;
    start = Clock::now();
    delete defs;
    const double destroy = Seconds(start);
    std::printf("type container of %d data types, look-up by name (%zu found):\n", containerTypes, found);
    std::printf("  container %9.0f ns/look-up  %6.2f x hash map reference  1/%.0f of a list walk\n", indexed,
                indexed / hashed, walked / indexed);
    std::printf("  reference: hash map %7.0f ns, list walk %9.0f ns; destroy container %.3f s\n", hashed,
                walked, destroy);
}

} // namespace

int main(int argc, char** argv) {
    const int typeCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int perType = argc > 2 ? std::atoi(argv[2]) : 100;
    const int containerTypes = argc > 3 ? std::atoi(argv[3]) : 100000;
    if (typeCount < 20 || perType < 1 || containerTypes < 1) {
        std::fprintf(stderr, "usage: pou_model_benchmark [types >= 20] [instances per type >= 1] "
                             "[types in the container >= 1]\n");
        return 2;
    }
    InitHeap();
    InitStrings();
    InitSuperStrings();
    InitPOUModelObjects();
    const double instances = static_cast<double>(typeCount) * perType;
    std::printf("%d POU types, %.0f instances\n", typeCount, instances);

    // Reference: plain operator new and delete of blocks of the instances' sizes, in the same order.
    std::vector<size_t> sizes;
    sizes.reserve(static_cast<size_t>(instances));
    double objectBytes = 0;
    for (int t = 0; t < typeCount; ++t)
        for (int i = 0; i < perType; ++i) {
            sizes.push_back(SizeOf(KindOf(t, i)));
            objectBytes += static_cast<double>(sizes.back());
        }
    // Memory once touched stays with the process, and a first round touches enough for the model, its
    // clones and the reference: under emulation a page's first use costs more than the allocation, and
    // neither side should pay it.
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    std::vector<void*> blocks(2 * sizes.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = ::operator new(sizes[i % sizes.size()] + 40);
    for (void* block : blocks)
        ::operator delete(block);
    blocks.resize(sizes.size());
    const size_t referenceBase = HeapInUse();
    auto start = Clock::now();
    for (size_t i = 0; i < sizes.size(); ++i)
        blocks[i] = ::operator new(sizes[i]);
    const double referenceNew = Seconds(start) / instances * 1e9;
    const double referenceBytes = static_cast<double>(HeapInUse() - referenceBase) / instances;
    start = Clock::now();
    for (void* block : blocks)
        ::operator delete(block);
    const double referenceDelete = Seconds(start) / instances * 1e9;
    blocks = std::vector<void*>();
    sizes = std::vector<size_t>();

    const size_t base = HeapInUse();
    start = Clock::now();
    std::vector<POUType*> types = MakeTypes(typeCount);
    const double createTypes = Seconds(start);
    const size_t afterTypes = HeapInUse();
    const auto names = MemberNames(perType);
    start = Clock::now();
    AddInstances(types, names);
    const double createInstances = Seconds(start);
    const size_t afterInstances = HeapInUse();

    start = Clock::now();
    std::vector<POUType*> clones = CloneAll(types);
    const double clone = Seconds(start);
    const size_t afterClone = HeapInUse();

    start = Clock::now();
    DestroyAll(clones);
    const double destroyClones = Seconds(start);
    start = Clock::now();
    DestroyAll(types);
    const double destroy = Seconds(start);

    const double typeBytes = static_cast<double>(afterTypes - base) / typeCount;
    const double instanceBytes = static_cast<double>(afterInstances - afterTypes) / instances;
    const double cloneBytes = static_cast<double>(afterClone - afterInstances) / (instances + typeCount);
    std::printf("emulated i386 run: compare the ratios, not the absolute times\n");
    std::printf("average instance object %.1f bytes\n", objectBytes / instances);
    Report("reference: operator new", referenceNew * instances / 1e9, instances, 0);
    Report("reference: operator delete", referenceDelete * instances / 1e9, instances, 0);
    Report("model: create types", createTypes, typeCount, 0);
    Report("model: create instances", createInstances, instances, referenceNew);
    Report("model: clone (types + instances)", clone, instances + typeCount, referenceNew);
    Report("model: destroy clones", destroyClones, instances + typeCount, referenceDelete);
    Report("model: destroy originals", destroy, instances + typeCount, referenceDelete);
    std::printf("heap bytes per type %.0f; per instance: model %.1f, reference %.1f -> %.2f x reference; "
                "per cloned object %.1f\n",
                typeBytes, instanceBytes, referenceBytes, instanceBytes / referenceBytes, cloneBytes);
    std::printf("heap in use after destroying everything: %ld bytes above the start\n",
                static_cast<long>(HeapInUse()) - static_cast<long>(base));
    MeasureLookups(containerTypes);
    return 0;
}
