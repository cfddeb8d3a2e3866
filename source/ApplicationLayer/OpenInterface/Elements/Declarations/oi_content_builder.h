#pragma once
// The declarations a type element describes, collected while the element is read and handed to the
// type in one step, so that a failing read leaves the type as it was and a complete read replaces
// each list it names.

#include "runtime/base/cstring.h"

#include <array>
#include <cstdint>
#include <functional>

class CodeBlockType;
class HeapObj;
class MessageBucket;
class ObjType;
class POUType;
struct DeclarationRow;
namespace platform::xml {
class Node;
}

enum class MemberList : int32_t;

class OIContentBuilder {
public:
    // storageForm: names are taken as they stand, unchecked.
    OIContentBuilder(POUType& owner, bool storageForm, MessageBucket* bucket);
    ~OIContentBuilder();
    OIContentBuilder(const OIContentBuilder&) = delete;
    OIContentBuilder& operator=(const OIContentBuilder&) = delete;

    POUType& Owner() const { return owner_; }
    MessageBucket* Bucket() const { return bucket_; }
    bool IsStorageForm() const { return storageForm_; }

    // The code blocks in document order; the type's blocks are replaced on commit once a list was
    // started, also by none. The builder owns a block until the commit hands it to the type.
    void StartCodeBlocks() { codeBlocksNamed_ = true; }
    void AddCodeBlock(CodeBlockType* block);

    // A list element was found: its list is replaced on commit, also when it stays empty.
    void StartList(MemberList list);

    // Makes the declaration of the kind from the row's texts (position counts from 1 for the
    // messages) and appends it to the list; null when the model refused it (its messages are in the
    // bucket).
    HeapObj* Create(int32_t declarationKind, MemberList list, const DeclarationRow& row, int32_t position);
    // Appends an object made elsewhere (the builder owns it from now on).
    void Append(MemberList list, HeapObj* object);
    // The first object collected so far in the list (null when none).
    HeapObj* FirstCollected(MemberList list) const;

    // Replaces each list the read named (also with an empty one) by what was collected; the new
    // function-block, control-module and diagram instances are bound to the owner.
    void Commit();

private:
    POUType& owner_;
    bool storageForm_;
    MessageBucket* bucket_;
    std::array<void*, 13> lists_{};
    std::array<bool, 13> named_{};
    void* codeBlocks_ = nullptr;
    bool codeBlocksNamed_ = false;
};

// The children of a list element in document order (every child counts for the positions of the
// messages): rowOf gives each one's texts, the builder makes the declaration, which then takes the
// child's "TypeGuid". The list is replaced on commit also when it stays empty.
void ReadDeclarationList(const platform::xml::Node& element, OIContentBuilder& builder,
                         int32_t declarationKind, MemberList list,
                         const std::function<DeclarationRow(const platform::xml::Node&)>& rowOf);
