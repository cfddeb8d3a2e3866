#include "source/DataLayer/CtrlObjects/ModApplic/References/library_conflict_checker.h"

#include "runtime/base/list.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using project_test::ProjectFixture;

class LibraryConflicts : public ProjectFixture {
protected:
    static std::vector<std::string> ConflictTexts(const LibraryConflictChecker& checker) {
        std::vector<std::string> texts;
        for (LibraryInUse* entry = checker.FirstConflict(); entry != nullptr;
             entry = checker.NextConflict(entry))
            for (LibraryPath* path = entry->FirstPath(); path != nullptr;
                 path = static_cast<LibraryPath*>(SuccElem(path)))
                texts.push_back(path->ToText().str());
        return texts;
    }
    static std::vector<std::string> CycleTexts(const LibraryConflictChecker& checker) {
        std::vector<std::string> texts;
        for (auto* path = static_cast<LibraryPath*>(First(checker.GetCycles())); path != nullptr;
             path = static_cast<LibraryPath*>(SuccElem(path)))
            texts.push_back(path->ToText().str());
        return texts;
    }
};

TEST_F(LibraryConflicts, ALibraryReachedInTwoVersionsIsOneConflictWithAPathPerVersion) {
    ApplicationUnit* main = AddApplication("Main");
    LibraryUnit* a1 = AddLibrary("A", CVersion(1, 0, 0));
    LibraryUnit* a2 = AddLibrary("A", CVersion(2, 0, 0));
    LibraryUnit* b = AddLibrary("B", CVersion(1, 0, 0));
    main->AddLibraryReference(a1);
    main->AddLibraryReference(b);
    b->AddLibraryReference(a2);

    LibraryConflictChecker checker;
    checker.Check(main);
    EXPECT_TRUE(checker.HasConflicts());
    EXPECT_EQ(ConflictTexts(checker),
              (std::vector<std::string>{"Main 1.0-0 -> A 1.0-0", "Main 1.0-0 -> B 1.0-0 -> A 2.0-0"}));
    EXPECT_EQ(Cardinality(checker.GetCycles()), 0u);
}

TEST_F(LibraryConflicts, ACycleIsRecordedOnceWithTheShortestPath) {
    ApplicationUnit* main = AddApplication("Main");
    LibraryUnit* a = AddLibrary("A");
    LibraryUnit* b = AddLibrary("B");
    LibraryUnit* c = AddLibrary("C");
    // Main reaches the cycle A -> B -> A first through C (longer), then directly.
    main->AddLibraryReference(c);
    c->AddLibraryReference(a);
    main->AddLibraryReference(a);
    a->AddLibraryReference(b);
    b->AddLibraryReference(a);

    LibraryConflictChecker checker;
    checker.Check(main);
    EXPECT_FALSE(checker.HasConflicts());
    // References are sorted by name: Main -> A is walked before Main -> C.
    EXPECT_EQ(CycleTexts(checker), (std::vector<std::string>{"Main 1.0-0 -> A 1.0-0 -> B 1.0-0 -> A 1.0-0"}));
}

TEST_F(LibraryConflicts, TheShorterPathReplacesARecordedCycle) {
    ApplicationUnit* main = AddApplication("Main");
    LibraryUnit* a = AddLibrary("A");
    LibraryUnit* b = AddLibrary("B");
    LibraryUnit* z = AddLibrary("Z");
    // A reaches Z -> B -> Z (long way), B is reached directly afterwards: B -> Z -> B is the same cycle.
    main->AddLibraryReference(a);
    main->AddLibraryReference(b);
    a->AddLibraryReference(z);
    z->AddLibraryReference(b);
    b->AddLibraryReference(z);

    LibraryConflictChecker checker;
    checker.Check(main);
    EXPECT_EQ(CycleTexts(checker), (std::vector<std::string>{"Main 1.0-0 -> B 1.0-0 -> Z 1.0-0 -> B 1.0-0"}));
}

TEST_F(LibraryConflicts, ConnectingALibraryReportsOnlyWhatItBringsIn) {
    ApplicationUnit* main = AddApplication("Main");
    LibraryUnit* a1 = AddLibrary("A", CVersion(1, 0, 0));
    LibraryUnit* a2 = AddLibrary("A", CVersion(2, 0, 0));
    LibraryUnit* c1 = AddLibrary("C", CVersion(1, 0, 0));
    LibraryUnit* c2 = AddLibrary("C", CVersion(2, 0, 0));
    LibraryUnit* b = AddLibrary("B", CVersion(1, 0, 0));
    LibraryUnit* same = AddLibrary("Same", CVersion(1, 0, 0));
    main->AddLibraryReference(a1);
    main->AddLibraryReference(c1);
    main->AddLibraryReference(b);
    b->AddLibraryReference(c2); // a conflict the unit has already
    same->AddLibraryReference(a1);

    {
        LibraryConflictChecker checker;
        checker.Check(main, same);
        EXPECT_FALSE(checker.HasConflicts());
    }
    LibraryUnit* brings = AddLibrary("New", CVersion(1, 0, 0));
    brings->AddLibraryReference(a2);
    LibraryConflictChecker checker;
    checker.Check(main, brings);
    EXPECT_EQ(ConflictTexts(checker),
              (std::vector<std::string>{"Main 1.0-0 -> A 1.0-0", "Main 1.0-0 -> New 1.0-0 -> A 2.0-0"}));
}

TEST_F(LibraryConflicts, ReferencesWithoutTargetEndTheirBranch) {
    ApplicationUnit* main = AddApplication("Main");
    main->AddLibraryReference("Missing", CVersion(1, 0, 0));
    LibraryConflictChecker checker;
    checker.Check(main);
    EXPECT_FALSE(checker.HasConflicts());
    EXPECT_EQ(Cardinality(checker.GetLibrariesInUse()), 1u);

    ApplicationUnit* lonely = AddApplication("Lonely");
    LibraryConflictChecker empty;
    empty.Check(lonely);
    EXPECT_FALSE(empty.HasConflicts());
    EXPECT_TRUE(Empty(empty.GetLibrariesInUse()));
    EXPECT_TRUE(Empty(empty.GetCycles()));
}

} // namespace
