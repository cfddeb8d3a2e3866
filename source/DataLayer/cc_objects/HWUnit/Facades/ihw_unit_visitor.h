#pragma once
// Visitors of the hardware tree. A unit's traversal visits the unit; when the visit answers true it
// traverses each child in child order, as long as the previous child's traversal answered true; its own
// answer is the visitor's IsOk for the unit.

namespace CC_Objects {

class IHWUnit;

class IHWUnitVisitor {
public:
    virtual ~IHWUnitVisitor() = default;
    // True: the traversal goes on into the unit's children.
    virtual bool Visit(IHWUnit* unit) = 0;
    // After the unit's children: whether the traversal goes on with the next sibling.
    virtual bool IsOk(IHWUnit* unit) = 0;
};

} // namespace CC_Objects
