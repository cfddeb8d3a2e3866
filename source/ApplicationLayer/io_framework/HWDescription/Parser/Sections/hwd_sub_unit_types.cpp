// "SUBUNITTYPES": the types of sub-unit that may sit in the unit's positions, where they may go, where
// they are created with the unit and where they are fixed. With automatic creation each item of the
// list takes the next position of the unit instead.

#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"

#include "runtime/base/guid.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr size_t kMaxSubUnitTypes = 256;
constexpr uint32_t kCIGInterface = 24;

// One entry while the section is read; it owns its identifier until the table takes it.
struct PendingType {
    std::unique_ptr<HWTypeIdentifier> id;
    SubUnitType entry;
};

// What the section remembers from item to item.
struct SectionState {
    bool autoCreate = false;
    // Positions where entries create sub-units: two entries may not create one in the same place.
    HWPositionSet defaultPositions;
    std::vector<PendingType> types;
    bool emptySlotSeen = false;
    bool instancesOnEmptyReported = false;
    bool emptyMismatchReported = false;
    bool tooManyReported = false;
    bool listedTwiceReported = false;
};

bool Intersect(const HWPositionSet& a, const HWPositionSet& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j)
            ++i;
        else if (*j < *i)
            ++j;
        else
            return true;
    }
    return false;
}

// Positions and instances of an entry are for the units placed by hand; with automatic creation the
// item's own position is all it gets.
void CheckAutoCreateConflict(HWDParser& parser, bool autoCreate, int32_t keyword) {
    if (!parser.Running() || !autoCreate)
        return;
    switch (keyword) {
    case POSITIONSSym:
        parser.ErrOrWarn("AutoCreateSubUnits and Positions cannot be combined.");
        break;
    case INSTANCESSym:
        parser.ErrOrWarn("AutoCreateSubUnits and Instances cannot be combined.");
        break;
    default:
        parser.SemErr("AutoCreateSubUnits and Default-/FixedPositions cannot be combined.");
        break;
    }
}

// One "HWUNITID" entry; the identifier is null when the parse stopped in it.
PendingType ReadSubUnitType(HWDParser& parser, SectionState& section, std::optional<uint16_t> autoPosition) {
    PendingType pending;
    parser.Expect(HWUNITIDSym, "UnitID");
    if (parser.Symbol() == IntSym) {
        if (parser.Running())
            pending.id.reset(new HWTypeIdentifier(parser.hw_GetULong()));
        parser.Advance();
    } else if (parser.Symbol() == GUIDSym) {
        if (parser.Running()) {
            GUID guid;
            parser.GetGUID(guid);
            pending.id.reset(new HWTypeIdentifier(guid));
        }
        parser.Advance();
    } else {
        parser.ChoiceError(6);
    }

    HWPositionSet positions;
    HWPositionSet defaults;
    HWPositionSet fixed;
    if (parser.Symbol() == POSITIONSSym) {
        CheckAutoCreateConflict(parser, section.autoCreate, POSITIONSSym);
        parser.Advance();
        parser.Positions(positions, true);
    }
    for (auto [keyword, list] :
         {std::pair{DEFAULTPOSITIONSSym, &defaults}, std::pair{FIXEDPOSITIONSSym, &fixed}}) {
        if (parser.Symbol() != keyword)
            continue;
        CheckAutoCreateConflict(parser, section.autoCreate, keyword);
        parser.Advance();
        parser.Positions(*list, false);
    }
    if (parser.Running()) {
        defaults.insert(fixed.begin(), fixed.end());
        if (Intersect(section.defaultPositions, defaults))
            parser.SemErr("Not possible to autocreate two SubUnits in the same position");
        section.defaultPositions.insert(defaults.begin(), defaults.end());
        if (autoPosition) {
            defaults.insert(*autoPosition);
            fixed.insert(*autoPosition);
        }
        HWPositionSet placement = positions;
        placement.insert(defaults.begin(), defaults.end());
        // A list outside the unit's positions leaves the entry without any positions.
        if (parser.Running() && (section.autoCreate || parser.CheckPositions(placement, true))) {
            if (!positions.empty())
                pending.entry.Positions = std::move(placement);
            pending.entry.DefaultPositions = std::move(defaults);
            pending.entry.FixedPositions = std::move(fixed);
        }
    }
    if (parser.Symbol() == INSTANCESSym) {
        CheckAutoCreateConflict(parser, section.autoCreate, INSTANCESSym);
        parser.Advance();
        if (parser.Check(IntSym, "Int")) {
            if (parser.Running())
                pending.entry.Instances = parser.hw_GetUShort();
            parser.Advance();
        }
    }
    return pending;
}

// A deprecated Empty slot: the first one of the section becomes the auto-attach information of a
// CIG interface unit; the later ones must keep to its positions.
void EmptySlot(HWDParser& parser, SectionState& section, const SubUnitType& slot) {
    HWUnitInfo* unit = parser.Unit();
    if (slot.Instances != 0 && !section.instancesOnEmptyReported) {
        section.instancesOnEmptyReported = true;
        parser.ErrOrWarn("Instances constraint is not allowed on Empty slots.");
    }
    if (!parser.Running())
        return;
    if (!section.emptySlotSeen) {
        section.emptySlotSeen = true;
        if (unit->pAutoAttachInfo != nullptr) {
            parser.SemErr("Empty slots are not allowed with AutoAttachInfo.");
        } else if (unit->CLSID_Tav != GUID_NULL && unit->Interface == kCIGInterface &&
                   unit->ConnectType == 0) {
            unit->pAutoAttachInfo = NewAutoAttachInfo({{unit->CLSID_Tav, slot.Positions}}, GUID_NULL);
            parser.SetAutoAttachReinterpreted();
        } else {
            parser.ErrOrWarn("Reinterpretation of the deprecated Empty slots failed.");
        }
        return;
    }
    const AutoAttachInfo* attach = unit->pAutoAttachInfo;
    if (attach != nullptr && !attach->AutoAttachEntries.empty() &&
        attach->AutoAttachEntries.front().Positions != slot.Positions && !section.emptyMismatchReported) {
        section.emptyMismatchReported = true;
        parser.ErrOrWarn("Empty slot positions constraint mismatch. Using first definition.");
    }
}

// Takes the entry into the list, merges it with an entry of the same type, or drops it.
void AddType(HWDParser& parser, SectionState& section, PendingType pending,
             std::optional<uint16_t> autoPosition) {
    if (pending.id->IsEmpty()) {
        EmptySlot(parser, section, pending.entry);
        return;
    }
    if (section.types.size() >= kMaxSubUnitTypes) {
        if (!section.tooManyReported) {
            section.tooManyReported = true;
            parser.ErrOrWarn("Too many types of SubUnits");
        }
        return;
    }
    auto same = std::find_if(section.types.begin(), section.types.end(),
                             [&pending](const PendingType& listed) { return *listed.id == *pending.id; });
    if (same != section.types.end()) {
        if (section.autoCreate) {
            // One more sub-unit of a type already listed.
            if (autoPosition) {
                same->entry.DefaultPositions.insert(*autoPosition);
                same->entry.FixedPositions.insert(*autoPosition);
            }
            return;
        }
        if (!section.listedTwiceReported) {
            section.listedTwiceReported = true;
            parser.ErrOrWarn("It is not allowed to list the same subunit twice.");
        }
    }
    section.types.push_back(std::move(pending));
}

} // namespace

void HWDParser::SubUnitTypes() {
    SectionState section;
    section.autoCreate = m_bRunning && m_pUnit->AutoCreateSubUnits == 1;
    uint32_t items = 0;
    Expect(SUBUNITTYPESSym, "SubUnitTypes");
    while (InSet(m_sym, kSetSubUnitTypeItems)) {
        // Every item, the obsolete menu items too, takes the next position of the unit.
        std::optional<uint16_t> autoPosition;
        if (m_bRunning && section.autoCreate) {
            if (m_pUnit->puHWLogicalVal == nullptr)
                autoPosition = static_cast<uint16_t>(items);
            else if (items < m_pUnit->NrOfSubUnits)
                autoPosition = m_pUnit->puHWLogicalVal[items];
            else
                SemErr("Cannot create more SubUnits than Logical-/DiscreteNumbers specified");
            ++items;
        }
        switch (m_sym) {
        case SUBMENUSym:
            if (m_bRunning)
                Info("SubMenu is obsolete, keyword ignored", false);
            Advance();
            Expect(StringSym, "String");
            break;
        case SEPARATORSym:
            if (m_bRunning)
                Info("Separator is obsolete, keyword ignored", false);
            Advance();
            break;
        case SUBMENUENDSym:
            if (m_bRunning)
                Info("SubMenuEnd is obsolete, keyword ignored", false);
            Advance();
            break;
        default: {
            PendingType pending = ReadSubUnitType(*this, section, autoPosition);
            if (m_bRunning)
                AddType(*this, section, std::move(pending), autoPosition);
            break;
        }
        }
    }
    if (m_bRunning) {
        if (!section.types.empty()) {
            std::vector<SubUnitType> entries;
            entries.reserve(section.types.size());
            for (PendingType& pending : section.types) {
                entries.push_back(std::move(pending.entry));
                entries.back().pHWUnitID = pending.id.release();
            }
            m_pUnit->pSubUnitTypes = NewSubUnitTypes(static_cast<uint32_t>(entries.size()), entries.data());
        }
        if (section.autoCreate)
            m_pUnit->NrOfSubUnits = static_cast<uint16_t>(items);
    }
    Expect(ENDSym, "End");
    Expect(SUBUNITTYPESSym, "SubUnitTypes");
}
