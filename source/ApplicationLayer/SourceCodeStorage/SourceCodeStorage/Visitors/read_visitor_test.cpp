// The read family of visitors over a stored project: reading the libraries and applications in
// parallel gives the model that reading them on one thread gives, and only the calling thread changes
// the model; an ordinary error of one unit is shown and its neighbours are read, a version error or a
// cancelled operation ends the read; connected libraries the project lacks are added and read once.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resource_library.h"
#include "runtime/system/files/file_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/Directory/storage_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Project/project_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/entity_tracker_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_visitor_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/reread_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Trackers/sc_entity_tracker.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <string>
#include <thread>

namespace TavSourceCodeStorage {
namespace {

using read_visitor_testing::FrameReadLog;
using read_visitor_testing::StoredProjectFixture;

struct UnitSnapshot {
    std::string name;
    uint64_t saveDate;
    std::string build;
    int32_t state;
    int32_t status;
    bool operator==(const UnitSnapshot&) const = default;
};

std::vector<UnitSnapshot> Snapshot(FileOrganizationUnit* first) {
    std::vector<UnitSnapshot> out;
    for (FileOrganizationUnit* unit = first; unit != nullptr; unit = unit->NextInList())
        out.push_back({unit->GetName().GetString(), unit->GetSaveDate(),
                       unit->GetBuildVersionText().GetString(), unit->GetState(),
                       unit->GetSourceCodeStatus()});
    return out;
}

TEST_F(StoredProjectFixture, ParallelReadingGivesTheModelOfOneThreadAndChangesItOnTheCallingThreadOnly) {
    std::unique_ptr<Project> saved = MakeProject(3, 12);
    Store(saved.get());

    auto read = [&](bool parallel) {
        std::unique_ptr<Project> opened = Fresh(*saved);
        CurrentProject = opened.get();
        FrameReadLog::Get().Clear();
        ReadSourceCodeVisitor visitor(opened.get());
        visitor.m_bParallel = parallel;
        visitor.m_workerCount = 4;
        opened->Accept(visitor);
        EXPECT_TRUE(visitor.IsContentRead());
        CurrentProject = nullptr;
        return opened;
    };
    std::unique_ptr<Project> serial = read(false);
    std::unique_ptr<Project> parallel = read(true);
    const FrameReadLog::Threads threads = FrameReadLog::Get().GetThreads();

    EXPECT_EQ(Snapshot(parallel->FirstLibrary()), Snapshot(saved->FirstLibrary()));
    EXPECT_EQ(Snapshot(parallel->FirstApplication()), Snapshot(saved->FirstApplication()));
    EXPECT_EQ(Snapshot(parallel->FirstLibrary()), Snapshot(serial->FirstLibrary()));
    EXPECT_EQ(Snapshot(parallel->FirstApplication()), Snapshot(serial->FirstApplication()));
    // Documents were fetched on workers; every change of the model happened on this thread.
    EXPECT_GT(threads.fetching.size(), 1u);
    EXPECT_EQ(threads.fetching.count(std::this_thread::get_id()), 0u);
    ASSERT_EQ(threads.applying.size(), 1u);
    EXPECT_EQ(*threads.applying.begin(), std::this_thread::get_id());
}

TEST_F(StoredProjectFixture, MessagesThatArriveDuringAParallelReadAreDispatchedBeforeItEnds) {
    std::unique_ptr<Project> saved = MakeProject(0, 6);
    Store(saved.get());
    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    int dispatched = 0;
    static int windowTag = 0;
    platform::ui::RegisterWindowProcedure(&windowTag, [&](const platform::ui::Message&) {
        ++dispatched;
        return intptr_t{0};
    });
    FrameReadLog::Get().onFetch = [] { platform::ui::PostMessage(&windowTag, platform::ui::WM_USER + 7); };
    ReadSourceCodeVisitor visitor(opened.get());
    visitor.m_workerCount = 3;
    opened->Accept(visitor);
    FrameReadLog::Get().onFetch = nullptr;
    platform::ui::UnregisterWindowProcedure(&windowTag);
    CurrentProject = nullptr;
    EXPECT_EQ(dispatched, 6);
}

// Which error one application raises while its document is fetched, and what the read does then.
struct UnitFault {
    const char* name;
    FrameReadLog::Fault fault;
    bool endsTheRead;
};

class AFaultOfOneApplication : public StoredProjectFixture,
                               public ::testing::WithParamInterface<std::tuple<UnitFault, bool>> {};

TEST_P(AFaultOfOneApplication, IsShownOrEndsTheReadAsItsKindSays) {
    const auto& [fault, parallel] = GetParam();
    std::unique_ptr<Project> saved = MakeProject(0, 4);
    Store(saved.get());
    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    FrameReadLog::Get().Clear();
    FrameReadLog::Get().faults[fault.name] = fault.fault;
    ReadSourceCodeVisitor visitor(opened.get());
    visitor.m_bParallel = parallel;
    visitor.m_workerCount = 4;
    bool raised = false;
    try {
        opened->Accept(visitor);
    } catch (const SourceCodeVersionError&) {
        raised = fault.fault == FrameReadLog::Fault::Version;
    } catch (const SourceError& error) {
        raised = error.GetCode() == E_ABORT;
    }
    FrameReadLog::Get().faults.clear();
    EXPECT_EQ(raised, fault.endsTheRead);
    // The applications before the faulty one (App01) are read in every case; the ones after it only
    // when the read goes on.
    std::vector<std::string> read;
    for (FileOrganizationUnit* unit = opened->FirstApplication(); unit; unit = unit->NextInList())
        if (unit->GetSaveDate() != 0)
            read.push_back(unit->GetName().GetString());
    if (fault.endsTheRead)
        EXPECT_EQ(read, (std::vector<std::string>{"App00"}));
    else
        EXPECT_EQ(read, (std::vector<std::string>{"App00", "App02", "App03"}));
    CurrentProject = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    SerialAndParallel, AFaultOfOneApplication,
    ::testing::Combine(::testing::Values(UnitFault{"App01", FrameReadLog::Fault::Broken, false},
                                         UnitFault{"App01", FrameReadLog::Fault::Version, true},
                                         UnitFault{"App01", FrameReadLog::Fault::Cancelled, true}),
                       ::testing::Bool()));

TEST_F(StoredProjectFixture, ALibraryTwoApplicationsNeedAndTheProjectLacksIsAddedAndReadOnce) {
    std::unique_ptr<Project> saved = MakeProject(1, 3);
    // Pumps is stored but not listed by the project document.
    auto* pumps = new LibraryUnit("Pumps", saved->GetDirectory().GetString());
    pumps->SetIdentityGUID(backend_testing::Id(90));
    pumps->SetBuildVersionText("6.1.0.0");
    pumps->SetSaveDate(77);
    Store(saved.get());
    StoreUnit(pumps);
    FOUProperties entry;
    entry.Name = "Pumps";
    entry.Guid = backend_testing::Id(90);
    FrameReadLog::Get().Clear();
    FrameReadLog::Get().missing["App00"] = {entry};
    FrameReadLog::Get().missing["App02"] = {entry};

    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    ReadSourceCodeVisitor visitor(opened.get());
    opened->Accept(visitor);
    FrameReadLog::Get().missing.clear();
    CurrentProject = nullptr;

    LibraryUnit* added = opened->FindLibraryByGUID(backend_testing::Id(90));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetSaveDate(), 77u);
    EXPECT_EQ(FrameReadLog::Get().ReadCount("Pumps"), 1);
    EXPECT_TRUE(visitor.GetMissingLibraries().empty());
    delete pumps;
}

TEST_F(StoredProjectFixture, LibrariesLoadedBeforeTheReadAreSetAsideAndReleased) {
    std::unique_ptr<Project> saved = MakeProject(2, 2);
    Store(saved.get());
    std::unique_ptr<Project> opened = Fresh(*saved);
    // Left from an earlier state: one library the document names, one it does not.
    for (const char* name : {"Lib00", "Stale"}) {
        auto* old = new LibraryUnit(name, saved->GetDirectory().GetString());
        old->SetIdentityGUID(name[0] == 'L' ? backend_testing::Id(10) : backend_testing::Id(99));
        opened->InsertLibrary(old);
    }
    CurrentProject = opened.get();
    ReadSourceCodeVisitor visitor(opened.get());
    opened->Accept(visitor);
    CurrentProject = nullptr;
    EXPECT_FALSE(opened->HasSetAsideLibraries());
    EXPECT_EQ(opened->FindLibraryByGUID(backend_testing::Id(99)), nullptr);
    EXPECT_EQ(Snapshot(opened->FirstLibrary()), Snapshot(saved->FirstLibrary()));
    EXPECT_EQ(Snapshot(opened->FirstApplication()), Snapshot(saved->FirstApplication()));
}

// Every entity clean; the project's sub-tree dirty when asked.
class CleanTracker final : public engine_testing::StubEntityTracker {
public:
    void IsDirty(IReservable* entity, bool& dirty, bool& subTreeDirty) override {
        dirty = false;
        subTreeDirty = subTreeOf != nullptr && entity == static_cast<IReservable*>(subTreeOf);
    }
    Project* subTreeOf = nullptr;
};

TEST_F(StoredProjectFixture, ARefreshReadsOnlyTheUnitsThatAreDirtyOrNotLoaded) {
    std::unique_ptr<Project> saved = MakeProject(1, 3);
    Store(saved.get());
    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    ReadSourceCodeVisitor read(opened.get());
    opened->Accept(read);
    for (ContainerKind kind : {ContainerKind::Library, ContainerKind::Application})
        RegisterContainerRefresher(kind, read_visitor_testing::GroupFrameReader::Make);
    CleanTracker tracker;
    SCEntityTracker::SetInstance(&tracker);
    LibraryUnit* library = opened->FirstLibrary();
    library->SetTracked(true);

    // All clean: no document is asked for, and the refresh still reports its end.
    FrameReadLog::Get().Clear();
    backend_testing::OutputPane().clear();
    RefreshSourceCodeVisitor clean;
    opened->Accept(clean);
    EXPECT_TRUE(FrameReadLog::Get().GetThreads().fetching.empty());
    EXPECT_FALSE(clean.IsContentRead());
    EXPECT_NE(std::find(backend_testing::OutputPane().begin(), backend_testing::OutputPane().end(),
                        platform::ui::LoadResourceString(10070)),
              backend_testing::OutputPane().end());

    // A unit whose last read failed is read although the tracker calls it clean; an untracked library
    // is always read.
    ApplicationUnit* failed = opened->GetApplication("App01");
    failed->SetLoadState(2);
    library->SetTracked(false);
    tracker.subTreeOf = opened.get();
    FrameReadLog::Get().Clear();
    RefreshSourceCodeVisitor refresh;
    opened->Accept(refresh);
    EXPECT_EQ(FrameReadLog::Get().ReadCount("App01"), 1);
    EXPECT_EQ(FrameReadLog::Get().ReadCount("Lib00"), 1);
    EXPECT_EQ(FrameReadLog::Get().ReadCount("App00") + FrameReadLog::Get().ReadCount("App02"), 0);
    EXPECT_EQ(failed->GetLoadState(), 1);

    SCEntityTracker::SetInstance(nullptr);
    RegisterLibraryReadersAndWriters(); // the program's refreshers again
    CurrentProject = nullptr;
}

// The stored children of a hardware unit as the import and template reads list them.
TEST(HardwareUnitListing, ADocumentListsEachChildsPositionAndIdentityInOrder) {
    engine_testing::InitEngineRuntime();
    XMLUtility xml;
    XMLNode root = xml.LoadXML(std::string_view(
        "<HardwareUnits><Unit Position=\"3\" Guid=\"{00000001-0000-0000-0000-000000000000}\"/>"
        "<Unit Position=\"x\" Guid=\"{00000002-0000-0000-0000-000000000000}\"/></HardwareUnits>"));
    std::list<StoredNamedRecord> units{{"stale", GUID_NULL}};
    ASSERT_TRUE(RefreshSourceCodeVisitor::ListHWUnitsFromDocument(root, units));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units.front().name, "3");
    EXPECT_EQ(units.front().guid.Data1, 1u);
    EXPECT_EQ(units.back().name, "x");
    XMLNode other = xml.LoadXML(std::string_view("<Tasks/>"));
    EXPECT_FALSE(RefreshSourceCodeVisitor::ListHWUnitsFromDocument(other, units));
    EXPECT_FALSE(RefreshSourceCodeVisitor::ListHWUnitsFromDocument(XMLNode(), units));
    EXPECT_EQ(units.size(), 2u);
}

TEST(HardwareUnitListing, PositionTextsAreDecimalNumbersOfSixteenBits) {
    const struct {
        const char* text;
        bool ok;
        uint16_t position;
    } cases[] = {{"3", true, 3},   {"0", true, 0},   {"65535", true, 65535}, {"65536", false, 0},
                 {"x", false, 0},  {"3a", false, 0}, {"", false, 0},         {"-1", false, 0},
                 {" 3", false, 0}, {"+3", false, 0}};
    for (const auto& c : cases) {
        uint16_t position = 0;
        EXPECT_EQ(RefreshSourceCodeVisitor::ParseListedPosition(c.text, position), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(position, c.position) << c.text;
        }
    }
}

TEST(HardwareUnitListing, FuzzTheListingOfADocument) {
    engine_testing::InitEngineRuntime();
    std::vector<std::string> seeds = {
        "<HardwareUnits><Unit Position=\"3\" Guid=\"{00000001-0000-0000-0000-000000000000}\"/>"
        "<Unit Position=\"12\" Guid=\"{00000002-0000-0000-0000-000000000000}\"/></HardwareUnits>",
        "<HardwareUnits/>"};
    std::vector<std::string> words = {"<", ">", "/>", "\"", "Position=", "Guid=", "<Unit ", "HardwareUnits",
                                      "{"};
    platform::os::testing::MutationFuzzer(seeds, words).Run([&](std::string_view input) {
        XMLUtility xml;
        XMLNode root = xml.LoadXML(input);
        std::list<StoredNamedRecord> units;
        const bool listed = RefreshSourceCodeVisitor::ListHWUnitsFromDocument(root, units);
        EXPECT_TRUE(listed || units.empty());
        // A position either parses to a number below 65536 or is refused; the reconciliation skips it.
        for (const StoredNamedRecord& unit : units) {
            uint16_t position = 0;
            if (RefreshSourceCodeVisitor::ParseListedPosition(unit.name, position)) {
                EXPECT_EQ(std::strtoul(unit.name.GetString(), nullptr, 10), position);
            }
        }
    });
}

TEST_F(StoredProjectFixture, AHardwareLibraryRefusedOrOfANewerBuildIsNotTaken) {
    std::unique_ptr<Project> saved = MakeProject(0, 0);
    CurrentProject = saved.get();
    RefreshSourceCodeVisitor visitor;
    visitor.m_pProject = saved.get();

    auto* basic = new HWLibraryUnit("BasicHWLib", FileUtility::getHWLibrariesDirectory().GetString());
    basic->SetIdentityGUID({0xbbbbb711, 0xe799, 0x4048, {0xac, 0x7c, 0x76, 0x0a, 0x96, 0x0a, 0x87, 0x82}});
    saved->InsertHWLibrary(basic);
    try {
        basic->Accept(visitor);
        ADD_FAILURE() << "taken";
    } catch (const SourceError& error) {
        EXPECT_STREQ(error.what(), "You may not use hardware library BasicHWLib 5.1-255");
    }

    auto* newer = new HWLibraryUnit("IO", FileUtility::getHWLibrariesDirectory().GetString());
    newer->SetIdentityGUID(backend_testing::Id(40));
    newer->SetVersion(CVersion(1, 4, 2));
    newer->SetBuildVersionText("6.1.1001.0");
    newer->SetSaveDate(55);
    saved->InsertHWLibrary(newer);
    StoreUnit(newer);
    newer->SetSaveDate(0);
    newer->SetBuildVersionText("");
    try {
        newer->Accept(visitor);
        ADD_FAILURE() << "taken";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.GetSourceBlock(), newer->GetNamedVersion());
        EXPECT_EQ(error.GetMessageId(), kIdsSourceRead);
    }
    EXPECT_EQ(newer->GetLoadState(), 2);
    CurrentProject = nullptr;
}

int gClearedProjects = 0;

TEST_F(StoredProjectFixture, AFailedReReadClearsTheProjectAndPassesTheErrorOnUnchanged) {
    std::unique_ptr<Project> saved = MakeProject(0, 2);
    Store(saved.get());
    std::unique_ptr<Project> opened = Fresh(*saved);
    CurrentProject = opened.get();
    // The re-reader of the project document is a plain reader that fails as a newer syntax would.
    RegisterProjectReader(ProjectReaderKind::ReReader, [](Project*) -> std::unique_ptr<FOUReader> {
        throw SourceCodeVersionError(kIdsSourceRead, __FILE__, "ReReader", __LINE__, "Plant", "newer", "hint",
                                     "9.9.9.9");
    });
    gClearedProjects = 0;
    SetReReadProjectClearHook([](Project&) { ++gClearedProjects; });
    ReReadSourceCodeVisitor visitor;
    EXPECT_THROW(opened->Accept(visitor), SourceCodeVersionError);
    EXPECT_EQ(gClearedProjects, 1);
    SetReReadProjectClearHook(nullptr);
    RegisterLibraryReadersAndWriters(); // the program's re-reader again
    CurrentProject = nullptr;
}

} // namespace
} // namespace TavSourceCodeStorage
