#pragma once
// The type container of a source-code unit: one typed-heap list per id class (data, control-module,
// diagram, function-block, program and function types). The container owns its types and makes its
// unit their owning unit.

#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <cstdint>

class ObjType;
class SourceCodeUnit;

class TypeDefs final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vTypeDefs)
    explicit TypeDefs(SourceCodeUnit* unit) : unit_(unit) {}
    // Clones every type of the other container, list by list, owned by the given unit.
    TypeDefs(const TypeDefs& other, SourceCodeUnit* unit);
    TypeDefs& operator=(const TypeDefs&) = delete;
    // Deletes every type through the delete operation.
    ~TypeDefs() override;

    SourceCodeUnit* GetUnit() const { return unit_; }
    // The list of an id class (0 to 5); any other is fatal ("Wrong IdClass").
    void* GetList(int32_t idClass) const;
    ObjType* FirstOfKind(int32_t idClass) const;
    // Takes the type out of any list, appends it to the list of its kind and makes the container's
    // unit its owner.
    void Insert(ObjType* type);

private:
    static constexpr int32_t kLists = 6;

    SourceCodeUnit* unit_;
    void* lists_[kLists] = {};
};
