#include "runtime/system/objects/program_context.h"



#include "platform/os/hook_ledger.h"

namespace {

struct ContextAccess {
    ProgramContextGetter get = nullptr;
    ProgramContextSetter set = nullptr;
};

ContextAccess gInstance;
ContextAccess gUnit;

void* Current(const ContextAccess& access) {
    return access.get != nullptr ? access.get() : nullptr;
}

void MakeCurrent(const ContextAccess& access, void* object) {
    if (access.set != nullptr)
        access.set(object);
}

} // namespace

void SetProgramInstanceAccess(ProgramContextGetter get, ProgramContextSetter set) {
    NoteHookSlot("SetProgramInstanceAccess", get != nullptr && set != nullptr);
    gInstance = {get, set};
}

void SetProgramUnitAccess(ProgramContextGetter get, ProgramContextSetter set) {
    NoteHookSlot("SetProgramUnitAccess", get != nullptr && set != nullptr);
    gUnit = {get, set};
}

AutoSaveRestoreProgInst::AutoSaveRestoreProgInst() {
    Save();
}

AutoSaveRestoreProgInst::~AutoSaveRestoreProgInst() {
    Restore();
    m_saved = nullptr;
}

void AutoSaveRestoreProgInst::ProgUnitDeleted(void* /*unit*/) {}

void AutoSaveRestoreProgInst::ProgInstDeleted(void* instance) {
    if (instance == m_saved)
        m_saved = nullptr;
}

void AutoSaveRestoreProgInst::Save() {
    m_saved = Current(gInstance);
}

void AutoSaveRestoreProgInst::Restore() {
    MakeCurrent(gInstance, m_saved);
}

AutoSaveRestoreProgUnit::AutoSaveRestoreProgUnit() {
    Save();
}

AutoSaveRestoreProgUnit::~AutoSaveRestoreProgUnit() {
    Restore();
    m_saved = nullptr;
}

void AutoSaveRestoreProgUnit::ProgUnitDeleted(void* unit) {
    if (unit == m_saved)
        m_saved = nullptr;
}

void AutoSaveRestoreProgUnit::ProgInstDeleted(void* /*instance*/) {}

void AutoSaveRestoreProgUnit::Save() {
    m_saved = Current(gUnit);
}

void AutoSaveRestoreProgUnit::Restore() {
    MakeCurrent(gUnit, m_saved);
}
