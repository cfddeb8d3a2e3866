#include "source/ApplicationLayer/OpenInterface/Elements/oi_instance_readers.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"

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
    gSingleModuleInstanceReader = reader;
}

void ReadOISingleModuleInstance(OIComponent& component, const platform::xml::Node& element, CMInst& instance,
                                MessageBucket& bucket) {
    if (gSingleModuleInstanceReader != nullptr)
        gSingleModuleInstanceReader(component, element, instance, bucket);
}

void SetOIDiagramServices(const OIDiagramServices& services) {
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

void WriteVisibilityInGraphics(XMLTextWriter& writer, const OIComponent& component, const CMInst& instance) {
    if (IsReducedForm(component))
        return;
    const int visibility = gDiagramServices.visibility != nullptr ? gDiagramServices.visibility(instance) : 0;
    writer.AddAttribute("VisibilityInGraphics", visibility == 1   ? "visible"
                                                : visibility == 2 ? "invisible"
                                                                  : "default");
}
