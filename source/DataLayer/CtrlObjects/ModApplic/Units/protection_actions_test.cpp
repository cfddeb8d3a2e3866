#include "source/DataLayer/CtrlObjects/ModApplic/Units/protection_actions.h"

#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/unit_operation_services.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pou_test::Id;
using project_test::ProjectFixture;

// The dialogs as a user answers them: the prompt enters a scripted text, the reservation dialog
// reserves what it is told to.
class ScriptedProtectionDialogs final : public IProtectionDialogs {
public:
    void PromptForPassword(FileOrganizationUnit& unit) override {
        ++prompts;
        AcceptPasswordEntry(unit, entry);
    }
    bool OfferReservation(const std::vector<POUType*>& types) override {
        offered = types;
        if (ok && reserves)
            for (POUType* type : types)
                type->SetReservationState(ReservedByMe);
        return ok;
    }
    CString entry;
    bool ok = true;
    bool reserves = true;
    int prompts = 0;
    std::vector<POUType*> offered;
};

// Records each unit written and whether it was verified then; fails on request.
class WritingStorage final : public IUnitStorageServices {
public:
    HRESULT WriteLibrary(LibraryUnit& library) override {
        writes.push_back(library.GetName().str() + (library.IsPasswordVerified() ? " verified" : ""));
        return result;
    }
    HRESULT WriteHWLibrary(HWLibraryUnit& library) override {
        writes.push_back(library.GetName().str());
        return result;
    }
    HRESULT result = 0;
    std::vector<std::string> writes;
};

class ProtectionActions : public ProjectFixture {
protected:
    ProtectionActions() {
        SetProtectionDialogs(&dialogs);
        SetUnitStorageServices(&storage);
    }
    ~ProtectionActions() override {
        SetProtectionDialogs(nullptr);
        SetUnitStorageServices(nullptr);
    }
    ScriptedProtectionDialogs dialogs;
    WritingStorage storage;
};

TEST_F(ProtectionActions, TypesAreReservedBeforeThePasswordChanges) {
    LibraryUnit* library = AddLibrary("Lib");
    auto* open = new FBType(Id("Open"));
    auto* mine = new FBType(Id("Mine"));
    mine->SetReservationState(ReservedByMe);
    auto* module = new ReusableModType(Id("Module"));
    for (ObjType* type : std::vector<ObjType*>{open, mine, module})
        library->GetTypeDefs()->Insert(type);

    struct Case {
        bool ok, reserves, passes;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        dialogs.ok = c.ok;
        dialogs.reserves = c.reserves;
        EXPECT_EQ(ReserveUnitTypes(*library), c.passes) << "ok " << c.ok << " reserves " << c.reserves;
    }
    EXPECT_EQ(dialogs.offered, (std::vector<POUType*>{open, module}))
        << "the one reserved already is not offered";

    dialogs.offered.clear();
    EXPECT_TRUE(ReserveUnitTypes(*library)) << "nothing left to reserve";
    EXPECT_TRUE(dialogs.offered.empty());
    EXPECT_TRUE(ReserveUnitTypes(*AddHWLibrary("IO")));
    EXPECT_FALSE(ReserveUnitTypes(*AddController("PLC")));
}

TEST_F(ProtectionActions, AChangedPasswordIsWrittenWhileVerifiedAndKeptOnlyWhenStored) {
    LibraryUnit* library = AddLibrary("Lib");
    EXPECT_EQ(ChangePassword(*library, "", "New.pass12", "New.pass12"), PasswordOutcome::Accepted);
    EXPECT_EQ(storage.writes, std::vector<std::string>{"Lib verified"});
    EXPECT_FALSE(library->IsPasswordVerified());

    storage.result = static_cast<HRESULT>(0x80004005);
    EXPECT_EQ(ChangePassword(*library, "New.pass12", "Next.pass1", "Next.pass1"), PasswordOutcome::NotStored);
    EXPECT_TRUE(library->CheckPassword("New.pass12"));
    EXPECT_FALSE(library->CheckPassword("Next.pass1"));
}

TEST_F(ProtectionActions, RemovingThePasswordNeedsTheRightEntry) {
    LibraryUnit* library = AddLibrary("Lib");
    library->SetPassword("Old.pass12", false);
    struct Case {
        const char* entry;
        HRESULT storageResult;
        PasswordOutcome outcome;
        bool keepsPassword;
    };
    const Case cases[] = {
        {"wrong", 0, PasswordOutcome::Ignored, true},
        {"Old.pass12", static_cast<HRESULT>(0x80004005), PasswordOutcome::NotStored, true},
        {"Old.pass12", 0, PasswordOutcome::Accepted, false},
    };
    for (const Case& c : cases) {
        library->SetWrongEntries(0);
        dialogs.entry = c.entry;
        storage.result = c.storageResult;
        EXPECT_EQ(RemoveProtectionPassword(*library), c.outcome) << c.entry;
        EXPECT_EQ(library->HasPassword(), c.keepsPassword) << c.entry;
    }
    EXPECT_FALSE(library->IsPasswordVerified());
    EXPECT_EQ(library->GetWrongEntries(), 0);
    EXPECT_TRUE(library->GetEnteredPassword().IsEmpty());
    EXPECT_EQ(RemoveProtectionPassword(*library), PasswordOutcome::Ignored) << "no password left";
    EXPECT_EQ(dialogs.prompts, 3);
}

TEST_F(ProtectionActions, TheOverrideNeedsAVerifiedUnitOrNoPassword) {
    LibraryUnit* library = AddLibrary("Lib");
    EXPECT_TRUE(TickOverrideBox(*library)) << "no password, nothing asked";
    EXPECT_EQ(ApplyProtectionOverride(*library, true), PasswordOutcome::Accepted);
    EXPECT_EQ(library->GetOverriddenState(), 1);

    library->SetPassword("Old.pass12", false);
    dialogs.entry = "wrong";
    EXPECT_FALSE(TickOverrideBox(*library));
    ApplyProtectionOverride(*library, true);
    EXPECT_EQ(library->GetOverriddenState(), 0);

    dialogs.entry = "Old.pass12";
    EXPECT_TRUE(TickOverrideBox(*library));
    ApplyProtectionOverride(*library, true);
    EXPECT_EQ(library->GetOverriddenState(), 1);
    ApplyProtectionOverride(*library, false);
    EXPECT_EQ(library->GetOverriddenState(), 0);
    EXPECT_EQ(view.changed.size(), 4u);
}

} // namespace
