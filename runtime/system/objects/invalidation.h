#pragma once
// Long-lived objects of the editors, the graphics engine and the model keep plain pointers to program
// units (project units, POU types) and program instances. Deriving from InvalidationObj lets them hear
// of such an object's deletion before it is freed: every live InvalidationObj is linked into one
// process-wide list, and the owner of the deleted object notifies that list. User-interface thread
// only: the list has no lock.

class InvalidationObj {
public:
    // Links the object at the front of the list.
    InvalidationObj();
    // Unlinks it.
    virtual ~InvalidationObj();
    InvalidationObj(const InvalidationObj&) = delete;
    InvalidationObj& operator=(const InvalidationObj&) = delete;

    // A program unit (or other model object) is being deleted.
    virtual void ProgUnitDeleted(void* unit) = 0;
    // A program instance (or other view object) is being deleted.
    virtual void ProgInstDeleted(void* instance) = 0;

    // Call the handler of every registered object. An object may destroy itself in its handler; the
    // walk goes on with the successor it read before the call, so a handler must not destroy any
    // other registered object.
    static void NotifyProgUnitDeleted(void* unit);
    static void NotifyProgInstDeleted(void* instance);

private:
    void Unregister();

    InvalidationObj* m_next = nullptr;
};

// One piece of global editor context that can be saved and put back.
class Globals : public InvalidationObj {
public:
    virtual void Save() = 0;
    virtual void Restore() = 0;
};
