#pragma once
// The controller's own element of the control-system domain document that the distribution packs for
// online clients: its versions and name, then the controller's configuration record, hardware data,
// variable-access data and task configuration, each written by its own writer.

#include <cstdint>

class ControlSystem;
class XMLTextWriter;

// The writers of the parts that other layers own (configuration record and hardware data of the
// controller settings, variable-access data of the linker, task configuration of the build), and the
// identifier of the distribution record the download analysis attached to the controller (a length
// byte and its characters). Unregistered: no part is written and the identifier is empty.
class IControlSystemElementParts {
public:
    virtual ~IControlSystemElementParts() = default;
    virtual const unsigned char* GetDistributionIdentifier(ControlSystem&) { return nullptr; }
    virtual void WriteConfigurationRecord(XMLTextWriter&, ControlSystem&) {}
    virtual void WriteHardwareData(XMLTextWriter&, ControlSystem&) {}
    virtual void WriteVariableAccess(XMLTextWriter&, ControlSystem&) {}
    virtual void WriteTaskConfiguration(XMLTextWriter&, ControlSystem&) {}
};
void SetControlSystemElementParts(IControlSystemElementParts* parts);

// What the packing code builds for the controller it packs.
struct ControlSystemDomainRecord {
    ControlSystem* controller = nullptr;
    // The runtime's version identifier: a length byte and at most 31 characters.
    unsigned char runtimeVersion[32] = {};
    uint16_t extraWord = 0;

    void WriteControlSystemElement(XMLTextWriter& writer) const;
};
