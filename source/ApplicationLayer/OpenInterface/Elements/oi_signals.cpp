#include "source/ApplicationLayer/OpenInterface/Elements/oi_signals.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Instances/instance_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

void WriteSignal(XMLTextWriter& writer, const OIComponent& component, const Signal& signal, bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "Signal");
    else
        writer.StartElement("Signal");
    writer.AddAttribute("Name", signal.GetName().str());
    writer.AddAttribute("Path", signal.GetMemberPath().str());
    writer.AddAttribute("Direction", signal.GetValue() == 0 ? "in" : signal.GetValue() == 1 ? "out" : "");
    writer.AddAttribute("AcknowledgeGroup", signal.GetText().str());
    const CString description = GetSignalDescription(signal);
    if (!description.IsEmpty())
        writer.WriteTextElement("Description", description.str());
    writer.EndElement();
}

void WriteSignals(XMLTextWriter& writer, const OIComponent& component, const POUType& owner) {
    writer.StartElement("Signals");
    for (Signal* s = owner.FirstSignal(); s != nullptr; s = static_cast<Signal*>(SuccElem(s)))
        WriteSignal(writer, component, *s, false);
    writer.EndElement();
}
