#pragma once
// Scope guards of the editing operations: they save the current program instance or the active program
// unit when they are created and put it back when they end (also by an exception), or put back none
// when the saved object was deleted meanwhile.

#include "runtime/system/objects/invalidation.h"

// The context belongs to the modules above: the runtime emulation keeps the current program instance,
// the project model the active program unit. Each registers its getter and setter at start-up; until
// then the guards save and restore nothing.
using ProgramContextGetter = void* (*)();
using ProgramContextSetter = void (*)(void*);
void SetProgramInstanceAccess(ProgramContextGetter get, ProgramContextSetter set);
void SetProgramUnitAccess(ProgramContextGetter get, ProgramContextSetter set);

class AutoSaveRestoreProgInst final : public Globals {
public:
    AutoSaveRestoreProgInst();
    ~AutoSaveRestoreProgInst() override;

    void ProgUnitDeleted(void* unit) override;
    void ProgInstDeleted(void* instance) override;
    void Save() override;
    void Restore() override;

private:
    void* m_saved = nullptr;
};

class AutoSaveRestoreProgUnit final : public Globals {
public:
    AutoSaveRestoreProgUnit();
    ~AutoSaveRestoreProgUnit() override;

    void ProgUnitDeleted(void* unit) override;
    void ProgInstDeleted(void* instance) override;
    void Save() override;
    void Restore() override;

private:
    void* m_saved = nullptr;
};
