#pragma once
// Work on a type runs with the type's unit as the project's active program unit and, where asked,
// with the type as the model's active object; both are put back at the end of the scope.

class ObjType;
class SourceCodeUnit;

class ActiveUnitScope {
public:
    // The unit found from the type as placement finds it (null: no unit is active in the scope).
    explicit ActiveUnitScope(const ObjType* type);
    ActiveUnitScope(SourceCodeUnit* unit, bool);
    ~ActiveUnitScope();
    ActiveUnitScope(const ActiveUnitScope&) = delete;
    ActiveUnitScope& operator=(const ActiveUnitScope&) = delete;

    SourceCodeUnit* Unit() const { return unit_; }

private:
    void Enter(SourceCodeUnit* unit);

    SourceCodeUnit* unit_ = nullptr;
    SourceCodeUnit* previous_ = nullptr;
    bool entered_ = false;
};

class ActiveObjectScope {
public:
    explicit ActiveObjectScope(void* object);
    ~ActiveObjectScope();
    ActiveObjectScope(const ActiveObjectScope&) = delete;
    ActiveObjectScope& operator=(const ActiveObjectScope&) = delete;

private:
    void* previous_;
};
