#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/refresh_request_filter.h"

bool RefreshRequestFilter::TestAndAddUnit(const void* unit, bool secondForm) {
    if (!m_enabled)
        return false;
    if (Covered() || m_units.count(Handle(unit)) != 0)
        return true;
    if (secondForm)
        return !m_unitsSecondForm.insert(Handle(unit)).second;
    m_units.insert(Handle(unit));
    return false;
}

bool RefreshRequestFilter::IsUnitRefreshed(const void* unit) const {
    if (!m_enabled)
        return false;
    return Covered() || m_units.count(Handle(unit)) != 0;
}

bool RefreshRequestFilter::TestAndAddType(const void* type) {
    if (!m_enabled)
        return false;
    return Covered() || !m_types.insert(Handle(type)).second;
}

bool RefreshRequestFilter::TestAndAddHardwareUnit(const void* unit) {
    if (!m_enabled)
        return false;
    return Covered() || !m_hardwareUnits.insert(Handle(unit)).second;
}

bool RefreshRequestFilter::TestAndSetFullRefresh(bool secondKind) {
    if (!m_enabled)
        return false;
    if (Covered())
        return true;
    if (!secondKind) {
        m_fullRefresh = true;
        return false;
    }
    if (m_secondFullRefresh)
        return true;
    m_secondFullRefresh = true;
    return false;
}

void RefreshRequestFilter::Clear() {
    m_units.clear();
    m_unitsSecondForm.clear();
    m_types.clear();
    m_hardwareUnits.clear();
    m_fullRefresh = false;
    m_secondFullRefresh = false;
}

void RefreshRequestFilter::Enable() {
    m_enabled = true;
    Clear();
}

void RefreshRequestFilter::Disable() {
    m_enabled = false;
    Clear();
}
