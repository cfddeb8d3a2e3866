#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/data_type.h"

namespace TavSourceCodeStorage {

ISourceStorageCore::~ISourceStorageCore() = default;

SourceStorageCore& SourceStorageCore::Instance() {
    static SourceStorageCore core;
    return core;
}

SourceStorageCore::SourceStorageCore() = default;

SourceStorageCore::~SourceStorageCore() {
    m_inconsistentHWUnits.clear();
}

// ---- Activity and write suppression ----

SourceStorageCore::ActivityHandler::ActivityHandler(SourceStorageCore& core)
    : m_state(&core.m_activityState) {
    m_state->exchange(kActivityReading);
}

SourceStorageCore::ActivityHandler::~ActivityHandler() {
    m_state->exchange(kActivityIdle);
}

void SourceStorageCore::ActivityHandler::EnterWritePhase() {
    m_state->exchange(kActivityWriting);
}

SourceStorageCore::WriteSuppression::WriteSuppression(SourceStorageCore& core)
    : m_core(core), m_former(core.m_writeSuppressed != 0) {
    m_core.m_writeSuppressed = true;
}

SourceStorageCore::WriteSuppression::~WriteSuppression() {
    m_core.m_writeSuppressed = m_former;
}

// ---- Dispatch by the object's class ----

void SourceStorageCore::New(CMType* type) {
    if (type == nullptr)
        return;
    if (type->IsReusableModType())
        New(static_cast<ReusableModType*>(type));
    else if (type->IsSingleModType())
        New(static_cast<SingleModType*>(type));
}

void SourceStorageCore::Write(ObjType* type) {
    if (type == nullptr)
        return;
    if (type->IsDataType())
        Write(static_cast<DataType*>(type));
    else if (type->IsPOUType())
        Write(static_cast<POUType*>(type));
}

} // namespace TavSourceCodeStorage
