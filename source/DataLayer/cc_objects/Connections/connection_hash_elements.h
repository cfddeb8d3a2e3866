#pragma once
// The three kinds of connection index entries: by variable name in the application's variable table,
// by channel address in the controller's channel table, by signal name in the signal table.

#include "source/DataLayer/cc_objects/Connections/hash_element.h"
#include "source/DataLayer/cc_objects/HWUnit/cc_objects_unknown.h"

namespace CC_Objects {

class ApplHashElement : public HashElement, public IUnknown {
public:
    using HashElement::HashElement;
    std::string GetKey() override;
    bool FindTable() override;
};

class ChannelHashElement : public HashElement, public IUnknown {
public:
    using HashElement::HashElement;
    std::string GetKey() override;
    bool FindTable() override;
};

class SignalHashElement : public HashElement, public IUnknown {
public:
    using HashElement::HashElement;
    std::string GetKey() override;
    bool FindTable() override;
};

} // namespace CC_Objects
