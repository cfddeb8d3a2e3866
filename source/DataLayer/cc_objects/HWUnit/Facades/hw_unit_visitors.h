#pragma once
// Visitors that the hardware model runs over whole trees: the base that records the first failure,
// the two that switch simulation on or off for a subtree, and the two that compute a configuration's
// change stamps.

#include "runtime/system/objects/change_stamp.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <cstdint>
#include <string>

namespace CC_Objects {

class CCO_HWUnitVisitor : public IHWUnitVisitor {
public:
    bool IsOk(IHWUnit* unit) override;
    // Records a failure (nothing for code 0) and logs it with the unit's address and the source place.
    void SetError(IHWUnit* unit, uint32_t code, const std::string& text, int line, const char* file);

    uint32_t GetErrorCode() const { return m_ErrorCode; }
    const std::string& GetErrorText() const { return m_ErrorText; }

private:
    uint32_t m_ErrorCode = 0;
    std::string m_ErrorText;
};

// Switches each unit between its real type and its simulation type information.
class SetSimulationFlagVisitor : public CCO_HWUnitVisitor {
public:
    explicit SetSimulationFlagVisitor(bool simulate) : m_Simulate(simulate ? 1 : 0) {}
    bool Visit(IHWUnit* unit) override;

private:
    uint8_t m_Simulate;
};

// Creates the facade of each unit in the wanted simulation state that has none of its own or inherited.
class CreateSimulateFacadeVisitor : public CCO_HWUnitVisitor {
public:
    explicit CreateSimulateFacadeVisitor(bool simulate) : m_Simulate(simulate ? 1 : 0) {}
    bool Visit(IHWUnit* unit) override;

private:
    uint8_t m_Simulate;
};

// Mode 0 works on the structure stamps, mode 1 on the settings stamps.
inline constexpr uint32_t kStructureStamps = 0;
inline constexpr uint32_t kSettingsStamps = 1;

// What the two stamp visitors share: the mode and the stamp they build.
class TimeStampVisitorBase : public CCO_HWUnitVisitor {
public:
    explicit TimeStampVisitorBase(uint32_t mode) : m_Mode(mode) {}
    ChangeStamp GetTimeStamp() const { return m_Stamp; }

protected:
    // Whether the mode names a stamp; the unit's stamp of the mode in stamp.
    bool StampOf(IHWUnit* unit, ChangeStamp& stamp) const;

    uint32_t m_Mode;
    ChangeStamp m_Stamp;
};

// The merge of the stamps of every unit of the tree (the latest wins).
class TimeStampSumVisitor : public TimeStampVisitorBase {
public:
    using TimeStampVisitorBase::TimeStampVisitorBase;
    bool Visit(IHWUnit* unit) override;
};

// The stamp of the unit the traversal starts at, alone.
class TimeStampCoexVisitor : public TimeStampVisitorBase {
public:
    using TimeStampVisitorBase::TimeStampVisitorBase;
    bool Visit(IHWUnit* unit) override;
};

} // namespace CC_Objects
