#include "source/ApplicationLayer/OpenInterface/Elements/Hardware/oi_hw_test_util.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/system/files/file_objects.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/tagged_value.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/control_system.h"

namespace oihw {

Reservable* RealUnitModel::GetReservable(FileOrganizationUnit* unit) {
    return unit;
}

ControlSystem* RealUnitModel::FindControllerByName(const CString& name) {
    for (auto& [key, controller] : realControllers)
        if (CString(key.c_str()).CompareNoCase(name) == 0)
            return controller;
    return nullptr;
}

OIReservationState RealUnitStorage::GetReservationState(Reservable* owner) {
    auto it = states.find(owner);
    return it != states.end() ? it->second : OIReservationState::NotReserved;
}

void OIHardwareTest::SetUpTestSuite() {
    static const bool done = [] {
        oitest::UseRuntimeAndEnglishTexts();
        testing::internal::CaptureStdout();
        InitFiles();
        InitTaggedValueModule();
        HWTypeInfoHandler::ReadSettings();
        testing::internal::GetCapturedStdout();
        return true;
    }();
    (void)done;
}

void OIHardwareTest::SetUp() {
    HWModelTest::SetUp();
    oitest::UseRuntimeAndEnglishTexts();
    SetOIProjectModel(&model);
    SetOIStorageServices(&storage);
    oitest::RegisterTestSchemas();
}

void OIHardwareTest::TearDown() {
    SetOIProjectModel(nullptr);
    SetOIStorageServices(nullptr);
    HWModelTest::TearDown();
}

ControlSystem* OIHardwareTest::NamedController(const char* name) {
    ControlSystem* controller = Controller(name);
    model.realControllers[name] = controller;
    return controller;
}

std::string Body(XMLTextWriter& writer) {
    std::string text = writer.GetText();
    if (text.rfind("<?xml", 0) == 0)
        text.erase(0, text.find('\n') + 1);
    return text;
}

namespace {

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

int MessageCount(const std::u16string& messages) {
    return static_cast<int>(CountOf(Utf16ToAnsi(messages), "<Message>"));
}

std::string MessageTexts(const std::u16string& messages) {
    const std::string text = Utf16ToAnsi(messages);
    std::string joined;
    for (size_t at = text.find("<Message>"); at != std::string::npos; at = text.find("<Message>", at + 1)) {
        const size_t begin = at + 9;
        const size_t end = text.find("</Message>", begin);
        if (!joined.empty())
            joined += "|";
        joined += text.substr(begin, end - begin);
    }
    return joined;
}

} // namespace oihw
