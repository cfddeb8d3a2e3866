#pragma once
// What the tests of the built-in types share: the carried documents and changed copies of them, a
// system library fixture, and a creator for the project model's tests (the object XML translation
// reads the documents in the program; this one only makes an empty structured type per row).

#include "runtime/base/codepage.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/text/simple_name.h"
#include "runtime/system/text/small_helpers_test_config.h"
#include "runtime/system/xml/xml_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Instances/components.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types.h"
#include "source/DataLayer/AppObjects/POU/Types/built_in_types_test_util.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <list>
#include <string>

namespace project_test {

inline std::string Carried(uint16_t id) {
    uint32_t size = 0;
    const uint8_t* bytes = BuiltInTypeDocument(id, &size);
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

// The document with its CheckSum value written again for its text.
inline std::string Resealed(std::string text) {
    const size_t at = text.rfind("<CheckSum");
    const uint16_t crc =
        CrcCcittUpdate(kCrcCcittStart, reinterpret_cast<const unsigned char*>(text.data()), at + 9);
    const size_t end = text.find("/>", at);
    return text.substr(0, at + 9) + " Value=\"" + std::to_string(crc) + "\"" + text.substr(end);
}

inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// As the compiler's scanner registered at start-up: the built-in type names are keywords, no names.
inline bool KeywordRefusingCheck(const char* text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* keyword : {"bool", "date_and_time", "dint", "dword", "real", "string", "time", "word"})
        if (lower == keyword)
            return false;
    return !lower.empty() && (std::isalpha(static_cast<unsigned char>(lower[0])) || lower[0] == '_');
}

// A system library holding the built-in types made in code, with the carried documents registered;
// the test registers its creator.
class BuiltInLibraryFixture : public ::testing::Test {
protected:
    BuiltInLibraryFixture() {
        InitCodePage(1252);
        SetIdentifierCheck(KeywordRefusingCheck);
        config.AddSection("SIMPLENAMES", kTestSimpleNamesSection);
        LoadSimpleNames();
        library = new LibraryUnit("System", "");
        library->CreateContents();
        SetSystemLib(library);
        CreateBuiltInTypes(*library->GetTypeDefs());
        RegisterBuiltInTypeDocuments();
    }
    ~BuiltInLibraryFixture() override {
        // Put back what a test replaced.
        RegisterBuiltInTypeDocuments();
        SetSystemLib(nullptr);
        delete library;
        ClearBuiltInTypeTable();
        SetConfigFileReader(nullptr);
        LoadSimpleNames();
        SetIdentifierCheck(nullptr);
    }
    StructType* Loaded(const char* name) {
        char ident[kIdentLength];
        TextToIdent(ident, name);
        ObjType* type = library->GetTypeDefs()->FindObjType(ident, kIdClassData);
        return type != nullptr && type->IsStructType() ? CastToStructType(type) : nullptr;
    }
    StructComponent* Component(const char* type, const char* name) {
        for (StructComponent* c = Loaded(type)->FirstComponent(); c != nullptr;
             c = static_cast<StructComponent*>(SuccElem(c)))
            if (c->GetName() == name)
                return c;
        return nullptr;
    }
    // Registers a replacement for one document, kept alive by the fixture.
    void Replace(uint16_t id, std::string text) {
        replacements.push_back(std::move(text));
        RegisterResourceData("XML", id, replacements.back().data(),
                             static_cast<uint32_t>(replacements.back().size()));
    }
    std::string Load() {
        ::testing::internal::CaptureStdout();
        result = LoadBuiltInTypes();
        return ::testing::internal::GetCapturedStdout();
    }
    // A fresh library loaded with one document replaced; the log.
    std::string LoadWithDocument(uint16_t id, const std::string& document) {
        delete library;
        library = new LibraryUnit("System", "");
        library->CreateContents();
        SetSystemLib(library);
        CreateBuiltInTypes(*library->GetTypeDefs());
        RegisterBuiltInTypeDocuments();
        Replace(id, document);
        return Load();
    }

    system_test::TestConfigFile config;
    LibraryUnit* library;
    std::list<std::string> replacements;
    HRESULT result = E_FAIL;
};

class EmptyTypeCreator : public IBuiltInTypeCreator {
public:
    EmptyTypeCreator() { SetBuiltInTypeCreator(this); }
    ~EmptyTypeCreator() override { SetBuiltInTypeCreator(nullptr); }
    HRESULT CreateFromXML(const CString& name, SourceCodeUnit& parent, const std::u16string&,
                          CString& error) override {
        char ident[kIdentLength];
        CStringToIdent(name, ident);
        if (parent.GetTypeDefs() == nullptr || parent.GetTypeDefs()->FindObjType(ident, kIdClassData)) {
            error = "no place for the type";
            return E_FAIL;
        }
        parent.GetTypeDefs()->InsertDataType(new StructType(ident));
        return S_OK;
    }
};

} // namespace project_test
