#pragma once
// Tests only: the open interface over real controllers and hardware trees. The hardware model's test
// types and configurations, the English texts and the test schemas, a project model that answers for
// real controllers and a storage that reserves nothing.

#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <map>
#include <string>

class XMLTextWriter;

namespace oihw {

// Every unit is open, unprotected and its own reservation owner; controllers by name from a table.
class RealUnitModel : public oitest::FakeProjectModel {
public:
    bool IsOpen(FileOrganizationUnit*) override { return true; }
    bool IsProtectionLocked(FileOrganizationUnit*) override { return false; }
    Reservable* GetReservable(FileOrganizationUnit* unit) override;
    ControlSystem* FindControllerByName(const CString& name) override;
    std::map<std::string, ControlSystem*> realControllers;
};

// Reservation states by owner; everything else nobody holds.
class RealUnitStorage : public oitest::FakeStorage {
public:
    void ReserveUnit(FileOrganizationUnit*) override {}
    OIReservationState GetReservationState(Reservable* owner) override;
    CString GetReservationHolder(Reservable*) override { return "someone"; }
    std::map<Reservable*, OIReservationState> states;
};

class OIHardwareTest : public hw_model_testing::HWModelTest {
public:
    // The open interface's runtime first, then what the hardware model's tests need (once).
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    // A controller known to the project model by its name.
    ControlSystem* NamedController(const char* name);

    RealUnitModel model;
    RealUnitStorage storage;
};

// The writer's text as UTF-8 without the declaration line.
std::string Body(XMLTextWriter& writer);
// The messages document's number of "Message" entries and their texts joined by "|".
int MessageCount(const std::u16string& messages);
std::string MessageTexts(const std::u16string& messages);

} // namespace oihw
