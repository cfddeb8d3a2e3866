#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_lists.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/vari_tab_line_message.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using oitest::Id;

constexpr char kGuidA[] = "0a000000-0000-0000-0000-0000000000a1";
constexpr char kSingleGuid[] = "0a000000-0000-0000-0000-0000000000e1";

using ListReader = void (*)(OIComponent&, const platform::xml::Node&, OIContentBuilder&);

// Owners of every kind of instance list; the lists are read from documents as they stand.
class OIInstanceListsTest : public oitest::OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        RegisterScannersWithModel();
    }

    // Reads the list element into the owner in one builder, committed; false when it does not parse.
    bool Read(POUType& owner, const std::string& text, ListReader read, bool storage = false,
              bool useGuids = false) {
        platform::xml::Document document;
        if (!document.LoadXml(text))
            return false;
        OpenIF scope(storage);
        scope.SetUseGuids(useGuids);
        OIComponent component(&scope);
        OIContentBuilder builder(owner, storage, &bucket);
        read(component, document.DocumentElement(), builder);
        builder.Commit();
        return true;
    }

    // The rows of the messages in the bucket, in order.
    std::vector<int32_t> MessageRows() {
        std::vector<int32_t> rows;
        for (MessageBase* m = bucket.First(); m != nullptr; m = bucket.Next())
            if (m->GetKind() == 5)
                rows.push_back(static_cast<MessageVariTabLine*>(m)->GetRow());
        return rows;
    }

    template <class Inst> static std::vector<std::string> Names(Inst* first) {
        std::vector<std::string> names;
        for (Inst* i = first; i != nullptr; i = static_cast<Inst*>(SuccElem(i)))
            names.push_back(i->GetName().str());
        return names;
    }

    static std::string Connections(const ObjInst& instance) {
        std::string text;
        for (void* e = First(GetParAliasList(&instance)); e != nullptr; e = SuccElem(e)) {
            const auto* alias = static_cast<const ParAlias*>(e);
            CString name;
            CString value;
            IdentToCString(alias->name, name);
            GetParAliasValueText(alias, value);
            text += name.str() + "=" + value.str() + ";";
        }
        return text;
    }

    MessageBucket bucket;
    std::unique_ptr<ReusableModType> valve = std::make_unique<ReusableModType>(Id("Valve"));
    std::unique_ptr<ReusableDiagramType> area = std::make_unique<ReusableDiagramType>(Id("Area"));
    std::unique_ptr<FBType> pid = std::make_unique<FBType>(Id("Pid"));
};

TEST_F(OIInstanceListsTest, EveryChildOfAFunctionBlockListIsOneInstance) {
    const std::string list = std::string("<FunctionBlocks>"
                                         "<FunctionBlock Name='A' Type='T' Guid='") +
                             kGuidA +
                             "'/>"
                             "<Other Name='B' Type='T' Guid='" +
                             std::string(kGuidA).substr(1) +
                             "' ExposePropertiesInParent='true'/>"
                             "<FunctionBlock Name='1st' Type='T'/>"
                             "<FunctionBlock Name='C' Type='T' TaskConnection='a b'>"
                             "<Description>two\nlines </Description></FunctionBlock>"
                             "</FunctionBlocks>";
    GUID a{};
    ASSERT_TRUE(GuidFromString(kGuidA, &a));
    const struct {
        bool storage;
        bool useGuids;
        std::vector<std::string> names;
        bool guidRead;
        bool badTaskSet;
    } cases[] = {
        {false, false, {"A", "B", "C"}, false, false},
        {false, true, {"A", "B", "C"}, true, false},
        // The storage's names and tasks stand as they are.
        {true, true, {"A", "B", "1st", "C"}, true, true},
    };
    for (const auto& c : cases) {
        bucket.Clear();
        ASSERT_TRUE(Read(*pid, list, ReadFunctionBlocks, c.storage, c.useGuids));
        EXPECT_EQ(Names(pid->FirstFBInst()), c.names) << c.storage;
        const FBInst* first = pid->FirstFBInst();
        EXPECT_EQ(first->GetInstGUID() == a, c.guidRead) << c.storage << c.useGuids;
        const auto* second = static_cast<const FBInst*>(SuccElem(first));
        EXPECT_EQ(second->GetInstFlag(0), 1) << "aspect object by default";
        EXPECT_EQ(second->GetInstFlag(2), 1);
        EXPECT_NE(second->GetInstGUID(), a) << "a text that is no GUID is passed over";
        const auto* last = static_cast<const FBInst*>(pid->LastFBInst());
        EXPECT_EQ(last->CopyDescription(), "two\r\nlines ");
        EXPECT_EQ(GetWithTask(*last).IsEmpty(), !c.badTaskSet) << c.storage;
        if (!c.storage) {
            // The refused name and the refused task, each at the position of its child.
            const std::vector<int32_t> rows = MessageRows();
            EXPECT_NE(std::find(rows.begin(), rows.end(), 3), rows.end());
            EXPECT_NE(std::find(rows.begin(), rows.end(), 4), rows.end());
        }
    }
}

// Without "Use Guids" a function block read again keeps its identity while its name and type stay.
TEST_F(OIInstanceListsTest, AFunctionBlockOfTheSameNameAndTypeKeepsItsIdentity) {
    ASSERT_TRUE(Read(*pid,
                     "<FunctionBlocks><FunctionBlock Name='A' Type='T'/><FunctionBlock Name='B' Type='T'/>"
                     "</FunctionBlocks>",
                     ReadFunctionBlocks));
    const GUID a = pid->FirstFBInst()->GetInstGUID();
    const GUID b = pid->LastFBInst()->GetInstGUID();
    ASSERT_TRUE(Read(*pid,
                     "<FunctionBlocks><FunctionBlock Name='a' Type='t'/><FunctionBlock Name='B' Type='U'/>"
                     "</FunctionBlocks>",
                     ReadFunctionBlocks));
    EXPECT_EQ(pid->FirstFBInst()->GetInstGUID(), a);
    EXPECT_NE(pid->LastFBInst()->GetInstGUID(), b) << "another type makes another instance";
}

TEST_F(OIInstanceListsTest, ModulesTakeTheFirstConnectionOfEachNameAndTheirVisibility) {
    const char* list =
        "<ControlModules>"
        "<ControlModule Name='M1' Type='Motor' VisibilityInGraphics='visible' AspectObject='0'>"
        "<CMConnections>"
        "<CMConnection Name='Run' ActualParameter='Cmd'/>"
        "<CMConnection Name='RUN' ActualParameter='Other'/>"
        "<CMConnection Name='Speed' ActualParameter=''/>"
        "<CMConnection Name='Level' ActualParameter='1 +'/>"
        "<CMConnection Name='Limit' ActualParameter='42'/>"
        "</CMConnections>"
        "<Description>  the motor  </Description>"
        "</ControlModule>"
        "<ControlModule Name='M2' Type='Motor' VisibilityInGraphics='invisible'/>"
        "<ControlModule Name='M3' Type='Motor' VisibilityInGraphics='Visible'/>"
        "</ControlModules>";
    ASSERT_TRUE(Read(*valve, list, ReadControlModules));
    ASSERT_EQ(Names(valve->FirstCMInst()), (std::vector<std::string>{"M1", "M2", "M3"}));
    const CMInst* m1 = valve->FirstCMInst();
    EXPECT_EQ(Connections(*m1), "Run=Cmd;Limit=42;");
    EXPECT_EQ(m1->CopyDescription(), "the motor");
    EXPECT_EQ(m1->GetInstFlag(0), 0);
    const auto* m2 = static_cast<const CMInst*>(SuccElem(m1));
    const std::vector<int> visibility = {OIVisibilityInGraphics(*m1), OIVisibilityInGraphics(*m2),
                                         OIVisibilityInGraphics(*valve->LastCMInst())};
    EXPECT_EQ(visibility, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Connections(*m2), "") << "no connections element leaves none";

    // Written and read again, the modules say the same.
    OIComponent component(nullptr);
    XMLTextWriter first;
    WriteControlModules(first, component, *valve, CString(), -1);
    ASSERT_TRUE(Read(*valve, first.GetText(), ReadControlModules));
    XMLTextWriter second;
    WriteControlModules(second, component, *valve, CString(), -1);
    EXPECT_EQ(second.GetText(), first.GetText());
    EXPECT_NE(first.GetText().find("VisibilityInGraphics=\"invisible\""), std::string::npos)
        << first.GetText();
}

TEST_F(OIInstanceListsTest, ASingleControlModuleMeetsTheSingleTypeOfItsGuid) {
    GUID guid{};
    ASSERT_TRUE(GuidFromString(kSingleGuid, &guid));
    auto* sub = new CMInst(Id("Sub"));
    auto* single = new SingleModType(Id("Sub"));
    single->SetGUID(guid);
    sub->SetSingleType(single);
    valve->AppendCMInst(sub);
    const std::string child = std::string("<SingleControlModule Name='%' TypeGuid='") + kSingleGuid +
                              "' TaskConnection='Fast' VisibilityInGraphics='visible'/>";
    auto named = [&](const char* name) {
        std::string text = child;
        text.replace(text.find('%'), 1, name);
        return text;
    };
    ASSERT_TRUE(Read(*valve, "<ControlModules>" + named("Renamed") + named("Copy") + "</ControlModules>",
                     ReadControlModules, false, true));
    ASSERT_EQ(Names(valve->FirstCMInst()), (std::vector<std::string>{"Renamed", "Copy"}));
    const CMInst* renamed = valve->FirstCMInst();
    EXPECT_EQ(renamed->GetSingleType(), single) << "the stored single type keeps its content";
    EXPECT_EQ(single->GetInstanceCount(), 1);
    EXPECT_EQ(GetWithTask(*renamed), "Fast");
    EXPECT_EQ(OIVisibilityInGraphics(*renamed), 1);
    // The second instance of the same GUID gets a single type of its own, named like it, and not
    // that GUID.
    const ObjType* other = valve->LastCMInst()->GetSingleType();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, single);
    EXPECT_EQ(other->GetName(), "Copy");
    EXPECT_NE(other->GUIDRef(), guid);
}

TEST_F(OIInstanceListsTest, FunctionBlockTypesHoldNoSingleControlModules) {
    const char* list = "<ControlModules>"
                       "<SingleControlModule Name='S1' TypeGuid=''/>"
                       "<ControlModule Name='bad name' Type='Motor'/>"
                       "<ControlModule Name='M1' Type='Motor'/>"
                       "</ControlModules>";
    ASSERT_TRUE(Read(*pid, list, ReadControlModules));
    EXPECT_EQ(Names(pid->FirstCMInst()), (std::vector<std::string>{"M1"}));
    const std::vector<int32_t> rows = MessageRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 2) << "the position counts the single control module";
    ASSERT_TRUE(Read(*area, list, ReadControlModules));
    EXPECT_EQ(Names(area->FirstCMInst()), (std::vector<std::string>{"S1", "M1"}));
}

TEST_F(OIInstanceListsTest, DiagramInstancesAndTheListsReadOnTheirOwn) {
    const std::string list = std::string("<DiagramInstances>"
                                         "<DiagramInstance Name='Cell1' Type='Cell' Guid='") +
                             kGuidA +
                             "' AccessLevel='Confirm' SafetyType='Force'>"
                             "<Description> first\ncell </Description></DiagramInstance>"
                             "<DiagramInstance Name='Cell2' Type='Lib.Cell'/>"
                             "</DiagramInstances>";
    ASSERT_TRUE(Read(*area, list, ReadDiagramInstances, false, true));
    ASSERT_EQ(Names(area->FirstDiagramInst()), (std::vector<std::string>{"Cell1", "Cell2"}));
    const DiagramInst* cell = area->FirstDiagramInst();
    EXPECT_EQ(cell->CopyDescription(), " first\r\ncell ");
    EXPECT_EQ(GuidToString(cell->GetInstGUID()), kGuidA);
    EXPECT_EQ(cell->GetForceLevel(), 1);

    // The registered readers replace the owner's list; a type without the list is left alone.
    RegisterOIInstanceListReaders();
    platform::xml::Document document;
    ASSERT_TRUE(
        document.LoadXml("<DiagramInstances><DiagramInstance Name='Only' Type='Cell'/></DiagramInstances>"));
    OpenIF scope(false);
    OIComponent component(&scope);
    ASSERT_TRUE(ReadOIInstanceList(OIInstanceList::DiagramInstances, component, document.DocumentElement(),
                                   *area, bucket));
    EXPECT_EQ(Names(area->FirstDiagramInst()), (std::vector<std::string>{"Only"}));
    ASSERT_TRUE(ReadOIInstanceList(OIInstanceList::DiagramInstances, component, document.DocumentElement(),
                                   *pid, bucket));
    EXPECT_EQ(pid->FirstDiagramInst(), nullptr);
}

// Mutated lists never break the model: what is read writes back and, in the storage's form, reads
// again to the same text.
TEST_F(OIInstanceListsTest, FuzzedListsAreReadOrPassedOver) {
    const std::string seed =
        std::string("<R>"
                    "<FunctionBlocks><FunctionBlock Name='F1' Type='Filter' TaskConnection='Fast'>"
                    "<Description>d</Description></FunctionBlock></FunctionBlocks>"
                    "<ControlModules><ControlModule Name='M1' Type='Motor' "
                    "VisibilityInGraphics='visible'><CMConnections>"
                    "<CMConnection Name='Run' ActualParameter='Cmd.x'/></CMConnections>"
                    "<Description>m</Description><GraphPos XPos='1'/></ControlModule>"
                    "<SingleControlModule Name='S1' TypeGuid='") +
        kSingleGuid +
        "'/></ControlModules>"
        "<DiagramInstances><DiagramInstance Name='C1' Type='Cell'/></DiagramInstances>"
        "</R>";
    platform::os::testing::MutationFuzzer fuzzer({seed}, {"<", ">", "/>", "'", "Name=''", "<Description/>",
                                                          "<CMConnections/>", "<Point X='1'/>", "TypeGuid=''",
                                                          "ActualParameter='(('", "TaskConnection='a.b.c'",
                                                          "<ControlModule Name='X'/>"});
    size_t read = 0;
    fuzzer.MaxSize(8 * 1024).Budget(std::chrono::milliseconds(1200)).Run([&](std::string_view input) {
        platform::xml::Document document;
        if (!document.LoadXml(std::string(input)))
            return;
        ++read;
        for (bool storage : {false, true}) {
            OpenIF scope(storage);
            scope.SetUseGuids(storage);
            OIComponent component(&scope);
            auto write = [&] {
                XMLTextWriter writer;
                WriteFunctionBlocks(writer, component, *area, CString(), -1);
                WriteControlModules(writer, component, *area, CString(), -1);
                WriteDiagramInstances(writer, component, *area, CString(), -1);
                return "<R>" + writer.GetText() + "</R>";
            };
            auto readAll = [&](const platform::xml::Node& root) {
                OIContentBuilder builder(*area, storage, &bucket);
                for (platform::xml::Node list = root.FirstChild(); list; list = list.NextSibling()) {
                    if (list.Name() == "FunctionBlocks")
                        ReadFunctionBlocks(component, list, builder);
                    else if (list.Name() == "ControlModules")
                        ReadControlModules(component, list, builder);
                    else if (list.Name() == "DiagramInstances")
                        ReadDiagramInstances(component, list, builder);
                }
                builder.Commit();
            };
            readAll(document.DocumentElement());
            const std::string written = write();
            platform::xml::Document again;
            ASSERT_TRUE(again.LoadXml(written)) << written;
            readAll(again.DocumentElement());
            // Outside the storage's form a new single type takes a GUID of its own each time.
            if (storage) {
                EXPECT_EQ(write(), written) << input;
            }
            bucket.Clear();
        }
    });
    EXPECT_GT(read, 0u);
}

} // namespace
