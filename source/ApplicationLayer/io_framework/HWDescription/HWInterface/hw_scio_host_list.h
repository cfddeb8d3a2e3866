#pragma once
// The safety-I/O host records of a controller as the hardware interface keeps them for the online CRC:
// a list of elements, each with the holder of its SCIO host records. Only what that CRC reads is here;
// the link step fills the lists and owns the records.

#include <list>

struct HWSCIOHostInfo;

struct HWSCIOHostHolder {
    std::list<HWSCIOHostInfo*> records;
};

struct HWSCIOUnitListElement {
    HWSCIOHostHolder* hostInfo = nullptr;
};

using HWSCIOUnitList = std::list<HWSCIOUnitListElement*>;
