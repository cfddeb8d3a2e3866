#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_unit_status.h"

#include "runtime/base/cstring.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/hw_address.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit.h"

namespace {

OIHWUnitStatusSource gStatusSource = nullptr;

} // namespace

void SetOIHWUnitStatusSource(OIHWUnitStatusSource source) {
    NoteHookSlot("SetOIHWUnitStatusSource", source != nullptr);
    gStatusSource = source;
}

void WriteHWUnitStatusTree(CC_Objects::IHWUnit* unit, XMLTextWriter& writer) {
    if (unit == nullptr)
        return;
    CString description;
    if (!unit->HasUndefinedType())
        unit->GetHWTypeDescription(description);
    CHWAddress address;
    unit->GetHWAddress(address);
    CString status;
    // Without an online source the facade's own word is the unit's status.
    status.Format("0x%04X", static_cast<unsigned>(gStatusSource != nullptr ? gStatusSource(*unit)
                                                                           : unit->GetFacadeStatus() & 0xFFFFu));
    writer.StartElement("HWUnit");
    writer.AddAttribute("Description", description.str());
    writer.AddAttribute("Address", address.ToString().c_str());
    writer.AddAttribute("Status", status.str());
    for (uint32_t i = 0; i < unit->GetNumberOfChildUnits(); ++i)
        WriteHWUnitStatusTree(unit->GetChildUnitAtIndex(i), writer);
    writer.EndElement();
}
