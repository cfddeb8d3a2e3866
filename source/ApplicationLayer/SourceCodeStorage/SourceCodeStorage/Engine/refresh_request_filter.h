#pragma once
// Remembers what the automation server had refreshed since it last cleared the filter, so that a
// client changing many objects does not make the system refresh the same unit, type or hardware unit
// again: a refresh of a whole unit covers the refreshes of its types, a full refresh covers all. Each
// test answers true when the request is covered (skip it); a false answer records the request.

#include <cstdint>
#include <set>

class RefreshRequestFilter {
public:
    bool TestAndAddUnit(const void* unit, bool secondForm);
    bool IsUnitRefreshed(const void* unit) const;
    bool TestAndAddType(const void* type);
    bool TestAndAddHardwareUnit(const void* unit);
    bool TestAndSetFullRefresh(bool secondKind);
    // Forgets every request; the enabled flag stays.
    void Clear();
    void Enable();
    void Disable();
    bool IsEnabled() const { return m_enabled; }

private:
    // The model objects' handles as the 32-bit values the sets are ordered by.
    static uint32_t Handle(const void* object) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
    }
    bool Covered() const { return m_fullRefresh; }

    std::set<uint32_t> m_units;
    std::set<uint32_t> m_unitsSecondForm;
    std::set<uint32_t> m_types;
    std::set<uint32_t> m_hardwareUnits;
    bool m_fullRefresh = false;
    bool m_secondFullRefresh = false;
    bool m_enabled = false;
};
