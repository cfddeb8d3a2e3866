#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_file_store.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RemovalRecorder : public IHWFileStore {
public:
    HRESULT ExtractFile(const GUID&, const CString&, const CString&) override { return E_FAIL; }
    HRESULT AddFile(const GUID&, const CString&, const CString&) override { return S_OK; }
    HRESULT RemoveFile(const GUID&, const CString& name) override {
        removed.push_back(name.str());
        return S_OK;
    }
    std::vector<std::string> removed;
};

std::vector<std::string> Names(void* list) {
    std::vector<std::string> names;
    for (void* member = First(list); member != nullptr; member = SuccElem(member))
        names.push_back(static_cast<HWObject*>(member)->GetName().str());
    return names;
}

class HWLibraryContentsTest : public hw_model_testing::HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        SetHWFileStore(&store_);
        InitHWLibraryContents();
        library_ = new HWLibraryUnit("IO", "HW");
    }
    void TearDown() override {
        delete library_;
        SetHWFileStore(nullptr);
        HWModelTest::TearDown();
    }
    RemovalRecorder store_;
    HWLibraryUnit* library_ = nullptr;
};

TEST_F(HWLibraryContentsTest, TypesAndFilesKeepNaturalNameOrder) {
    HWLibraryContents::AddHWIconFile(*library_, "icon10");
    HWLibraryContents::AddHWIconFile(*library_, "icon9");
    HWIconFile* again = HWLibraryContents::AddHWIconFile(*library_, "icon9");
    EXPECT_EQ(Names(library_->IconFileList()), (std::vector<std::string>{"icon9", "icon9", "icon10"}));
    EXPECT_EQ(First(library_->IconFileList()), again); // equal names go before
    EXPECT_EQ(again->GetHWLibrary(), library_);

    HWType* b = HWLibraryContents::AddHWType(*library_, "B2", "200");
    HWLibraryContents::AddHWType(*library_, "a10", "100");
    EXPECT_EQ(Names(library_->HWTypeList()), (std::vector<std::string>{"a10", "B2"}));
    DIWImportFile* plain = HWLibraryContents::AddDIWImportFile(*library_, "Import", "");
    DIWImportFile* xml = HWLibraryContents::AddDIWImportFile(*library_, "Other", "xml");
    EXPECT_EQ(plain->GetExtension(), "");
    EXPECT_EQ(xml->GetExtension(), "xml");

    // The definition reader's registration updates a type whose name differs only in case.
    EXPECT_EQ(HWLibraryContents::FindOrAddHWType(*library_, "b2", "201"), b);
    EXPECT_EQ(b->GetTypeIdentifier(), "201");
    EXPECT_EQ(Cardinality(library_->HWTypeList()), 2u);
    HWLibraryContents::FindOrAddHWType(*library_, "C", "300");
    EXPECT_EQ(Names(library_->HWTypeList()), (std::vector<std::string>{"a10", "B2", "C"}));
}

TEST_F(HWLibraryContentsTest, TypesAreFoundByTheirGuidText) {
    HWType* type = HWLibraryContents::AddHWType(*library_, "T", "1");
    const CString text = CString(" {") + GuidToString(type->GetGuidValue()).c_str() + "}\t";
    EXPECT_EQ(HWLibraryContents::FindHWTypeByGUID(*library_, text), type);
    EXPECT_EQ(HWLibraryContents::FindHWTypeByGUID(*library_, "not a guid"), nullptr);
    EXPECT_EQ(HWLibraryContents::FindHWTypeByGUID(*library_, "00000000-0000-0000-0000-000000000001"),
              nullptr);
}

TEST_F(HWLibraryContentsTest, DeletingFilesRemovesThemFromTheStore) {
    DIWImportFile* import = HWLibraryContents::AddDIWImportFile(*library_, "Import", "xml");
    import->CreateDIWConfigFile();
    HWLibraryContents::AddHWHelpFile(*library_, "Help");
    HWIconFile* icon = HWLibraryContents::AddHWIconFile(*library_, "Icon");
    HWLibraryContents::DeleteDIWImportFile(*library_, import);
    HWLibraryContents::DeleteHWHelpFile(*library_);
    HWLibraryContents::DeleteHWIconFile(*library_, icon);
    EXPECT_EQ(library_->HelpFile(), nullptr);
    EXPECT_TRUE(Empty(library_->DeviceImportFileList()));
    EXPECT_TRUE(Empty(library_->IconFileList()));
    ASSERT_EQ(store_.removed.size(), 4u);
    EXPECT_EQ(store_.removed[3], "Icon.ico");

    HWLibraryContents::AddHWType(*library_, "T", "1");
    HWLibraryContents::DeleteHWTypes(*library_);
    EXPECT_NE(library_->HWTypeList(), nullptr);
    EXPECT_TRUE(Empty(library_->HWTypeList()));
}

TEST_F(HWLibraryContentsTest, ACopiedLibraryOwnsClonesOfEveryTypeAndFile) {
    library_->SetBasicLibrary(true);
    library_->CountUse();
    HWLibraryContents::AddHWType(*library_, "T", "1");
    HWLibraryContents::AddHWIconFile(*library_, "Icon");
    HWLibraryContents::AddHWHelpFile(*library_, "Help");
    HWLibraryContents::AddDIWImportFile(*library_, "Import", "");
    auto* copy = new HWLibraryUnit(*library_);
    EXPECT_TRUE(copy->IsBasicLibrary());
    EXPECT_FALSE(copy->IsReferenced());
    EXPECT_EQ(Names(copy->HWTypeList()), (std::vector<std::string>{"T"}));
    auto* type = static_cast<HWType*>(First(copy->HWTypeList()));
    EXPECT_NE(type, First(library_->HWTypeList()));
    EXPECT_EQ(type->GetHWLibrary(), copy);
    EXPECT_EQ(Names(copy->IconFileList()), (std::vector<std::string>{"Icon"}));
    EXPECT_EQ(Names(copy->DeviceImportFileList()), (std::vector<std::string>{"Import"}));
    ASSERT_NE(copy->HelpFile(), nullptr);
    EXPECT_EQ(static_cast<HWObject*>(copy->HelpFile())->GetHWLibrary(), copy);
    delete copy;
    EXPECT_EQ(Names(library_->HWTypeList()), (std::vector<std::string>{"T"}));
}

} // namespace
