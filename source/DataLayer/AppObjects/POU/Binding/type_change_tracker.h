#pragma once
// The storage's tracker of type changes: while it is on, an instance of a kind it follows that is
// bound to a type other than the one whose GUID it recorded makes its holding type count as changed.

class ObjInst;
class ObjType;

class ITypeChangeTracker {
public:
    virtual ~ITypeChangeTracker() = default;
    virtual bool IsOn() = 0;
    virtual bool Follows(const ObjInst& instance) = 0;
    virtual void HoldingTypeChanged(ObjType* holdingType) = 0;
};
// Null unregisters.
void SetTypeChangeTracker(ITypeChangeTracker* tracker);

// Tells the tracker when the instance, about to be bound to the type, recorded another type's GUID (a
// placeholder counts as the zero GUID).
void NotifyTypeChangeTracker(const ObjInst& instance, const ObjType* type);
