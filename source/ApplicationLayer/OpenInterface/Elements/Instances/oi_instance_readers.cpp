#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"

#include "platform/os/hook_ledger.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"

namespace {

OIInstanceListReader gInstanceListReaders[3] = {nullptr, nullptr, nullptr};
OISingleModuleInstanceReader gSingleModuleInstanceReader = nullptr;
OIDiagramServices gDiagramServices;

int ListSlot(OIInstanceList list) {
    return static_cast<int>(list);
}

} // namespace

void SetOIInstanceListReader(OIInstanceList list, OIInstanceListReader reader) {
    gInstanceListReaders[ListSlot(list)] = reader;
}

bool HasOIInstanceListReader(OIInstanceList list) {
    return gInstanceListReaders[ListSlot(list)] != nullptr;
}

bool ReadOIInstanceList(OIInstanceList list, OIComponent& component, const platform::xml::Node& element,
                        POUType& owner, MessageBucket& bucket) {
    OIInstanceListReader reader = gInstanceListReaders[ListSlot(list)];
    if (reader == nullptr)
        return false;
    reader(component, element, owner, bucket);
    return true;
}

void SetOISingleModuleInstanceReader(OISingleModuleInstanceReader reader) {
    NoteHookSlot("SetOISingleModuleInstanceReader", reader != nullptr);
    gSingleModuleInstanceReader = reader;
}

void ReadOISingleModuleInstance(OIComponent& component, const platform::xml::Node& element, CMInst& instance,
                                MessageBucket& bucket) {
    if (gSingleModuleInstanceReader != nullptr)
        gSingleModuleInstanceReader(component, element, instance, bucket);
}

void SetOIDiagramServices(const OIDiagramServices& services) {
    NoteHookSlot("SetOIDiagramServices", true);
    gDiagramServices = services;
}

void SetOIDiagramFromText(CMType& type, const CString& text) {
    if (gDiagramServices.setDiagramFromText != nullptr)
        gDiagramServices.setDiagramFromText(type, text);
}

void ReadOIGraphSize(CMType& type, const platform::xml::Node& element) {
    if (gDiagramServices.readGraphSize != nullptr)
        gDiagramServices.readGraphSize(type, element);
}

namespace {

constexpr uint16_t kInvisibleMark = 0x1;
constexpr uint16_t kVisibleMark = 0x2;

} // namespace

void ReadVisibilityInGraphics(CMInst& instance, const CString& text) {
    const bool visible = text == "visible";
    const bool invisible = text == "invisible";
    if (gDiagramServices.setVisibility != nullptr) {
        gDiagramServices.setVisibility(instance, visible, invisible);
        return;
    }
    const auto marks = static_cast<uint16_t>((visible ? kVisibleMark : 0) | (invisible ? kInvisibleMark : 0));
    instance.SetInstWord(
        static_cast<uint16_t>((instance.GetInstWord() & ~(kVisibleMark | kInvisibleMark)) | marks));
}

int OIVisibilityInGraphics(const CMInst& instance) {
    if (gDiagramServices.visibility != nullptr)
        return gDiagramServices.visibility(instance);
    const uint16_t word = instance.GetInstWord();
    if ((word & kVisibleMark) != 0 && (word & kInvisibleMark) == 0)
        return 1;
    if ((word & kInvisibleMark) != 0 && (word & kVisibleMark) == 0)
        return 2;
    return 0;
}

void WriteVisibilityInGraphics(XMLTextWriter& writer, const OIComponent& component, const CMInst& instance) {
    if (IsReducedForm(component))
        return;
    const int visibility = OIVisibilityInGraphics(instance);
    writer.AddAttribute("VisibilityInGraphics", visibility == 1   ? "visible"
                                                : visibility == 2 ? "invisible"
                                                                  : "default");
}
