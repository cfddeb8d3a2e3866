#pragma once
// The type container of a source-code unit: one typed-heap list per id class (data, control-module,
// diagram, function-block, program and function types). The container owns its types and makes its
// unit their owning unit. Types enter it only through Insert; a by-name index keeps the look-ups off a
// walk of the lists, and a search cursor lets a search continue after its last hit.

#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"

#include <cstdint>
#include <memory>

class ObjType;
class SourceCodeUnit;
class TypeNameIndex;

class TypeDefs final : public HeapObj {
public:
    MODEL_HEAP_ALLOCATION(vTypeDefs)
    explicit TypeDefs(SourceCodeUnit* unit);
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
    void InsertDataType(ObjType* type) { InsertInto(type, 0); }
    void InsertCMType(ObjType* type) { InsertInto(type, 1); }
    void InsertDiagramType(ObjType* type) { InsertInto(type, 2); }
    void InsertFBType(ObjType* type) { InsertInto(type, 3); }
    void InsertProgType(ObjType* type) { InsertInto(type, 4); }
    void InsertFuncType(ObjType* type) { InsertInto(type, 5); }

    // The first type of the id class whose identifier equals ident (IdentEqual); the cursor moves
    // after the hit, or to the end on a miss.
    ObjType* FindObjType(const char* ident, int32_t idClass);
    // From the cursor on, the next type of that name in the cursor's list; the cursor moves past it.
    ObjType* FindNextByName(const char* ident);
    // The text as an identifier, looked for among control-module, function, function-block, diagram
    // and program types, in this order.
    ObjType* FindTypeByText(const char* text);
    // Puts the cursor on the first type of the id class.
    void ResetCursor(int32_t idClass);
    // Called by a type that leaves the container (deleted, or moved to another container) and by a
    // renamed type.
    void Forget(ObjType* type);
    void Renamed(ObjType* type, const char* oldIdent);

private:
    static constexpr int32_t kLists = 6;

    void InsertInto(ObjType* type, int32_t idClass);
    // The first type in list order among the index's entries for the name, or null.
    ObjType* FirstByName(const char* ident, int32_t idClass) const;

    SourceCodeUnit* unit_;
    void* lists_[kLists] = {};
    std::unique_ptr<TypeNameIndex> index_;
    void* cursor_ = nullptr;  // the element after the last hit
    void* lastHit_ = nullptr; // the element before the cursor; null when the cursor is at the start
    int32_t cursorClass_ = -1;
};
