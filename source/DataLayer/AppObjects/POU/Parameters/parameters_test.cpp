#include "source/DataLayer/AppObjects/POU/Parameters/online_value_entry.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/AppObjects/POU/Parameters/silent_check.h"
#include "source/DataLayer/AppObjects/POU/Parameters/value_texts.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/list.h"
#include "runtime/system/objects/object_operation.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Binding/member_placement.h"
#include "source/DataLayer/AppObjects/POU/Binding/type_binding.h"
#include "source/DataLayer/AppObjects/POU/Declarations/member_builder.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/parameters_test_util.h"
#include "source/DataLayer/AppObjects/POU/pou_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pou_test::Id;
using pou_test::Make;
using pou_test::Ptr;

namespace {

class ParAliasTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScannersWithModel();
        type_ = Make<ReusableModType>("Valve");
        for (const char* name : {"Open", "Close", "Speed"})
            type_->AppendParameter(new Parameter(Id(name)));
        holder_ = Make<ReusableModType>("Plant");
        instance_ = new CMInst(Id("V1"));
        holder_->AppendCMInst(instance_);
        AddChangeReportListener(&changes_);
    }
    void TearDown() override { RemoveChangeReportListener(&changes_); }

    // Connections of the instance as "name=text" in list order.
    std::vector<std::string> Connections(const ObjInst* instance) const {
        std::vector<std::string> out;
        for (void* e = First(GetParAliasList(instance)); e != nullptr; e = SuccElem(e)) {
            auto* alias = static_cast<ParAlias*>(e);
            CString name;
            CString text;
            IdentToCString(alias->name, name);
            GetParAliasValueText(alias, text);
            out.push_back(name.str() + "=" + text.str());
        }
        return out;
    }

    void Connect(const char* name, const char* text) {
        bool keep = true;
        SetParAlias(instance_, false, Id(name), text, nullptr, &keep);
    }

    Ptr<ReusableModType> type_;
    Ptr<ReusableModType> holder_;
    CMInst* instance_ = nullptr;
    parameters_test::ChangeCodes changes_;
};

TEST_F(ParAliasTest, MatchingSortsIntoParameterOrderAndKeepsTheUnmatchedLast) {
    Connect("speed", "s");
    Connect("Bogus", "b");
    Connect("OPEN", "o");
    instance_->BindType(type_.get());
    CheckParChangesOnBinding(instance_);
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"OPEN=o", "speed=s", "Bogus=b"}));
}

TEST_F(ParAliasTest, OfTwoNamesDifferingInCaseTheFirstIsMatched) {
    // SetParAlias replaces namesakes, so the stored form is built as a reader would.
    for (const char* name : {"open", "OPEN"}) {
        ParAlias* alias = NewParAlias(Id(name));
        alias->kind = kParAliasText;
        alias->value.text = __CreateString(0, name);
        instance_->AppendParAlias(alias);
    }
    instance_->BindType(type_.get());
    void* unmatched = nullptr;
    __NewList(0, &unmatched);
    MatchParAliases(instance_, unmatched);
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"open=open"}));
    ASSERT_EQ(Cardinality(unmatched), 1u);
    ReportUnmatchedParAliases(instance_, unmatched);
    EXPECT_TRUE(Empty(unmatched));
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"open=open", "OPEN=OPEN"}));
    DisposeList(&unmatched);
}

TEST_F(ParAliasTest, PlacementMatchesConnectionsOfANewlyBoundModule) {
    parameters_test::TypeLookup lookup;
    lookup.Offer(type_.get());
    instance_->SetTypeNameIdent(Id("Valve"));
    Connect("Speed", "s");
    Connect("Open", "o");
    PlaceInstance(instance_, holder_.get(), 0);
    EXPECT_EQ(instance_->GetType(), type_.get());
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"Open=o", "Speed=s"}));
}

TEST_F(ParAliasTest, SettingAConnectionReplacesNamesakesAndAnEmptyTextDiscardsIt) {
    Connect("Open", "a . b");
    Connect("open", "x.y[ 2 ]");
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"open=x.y[2]"}));
    changes_.codes.clear();
    bool keep = true;
    SetParAlias(instance_, false, Id("Open"), "   ", nullptr, &keep);
    EXPECT_FALSE(keep);
    EXPECT_TRUE(Connections(instance_).empty());
    ASSERT_FALSE(changes_.codes.empty());
    EXPECT_EQ(changes_.codes.back(), kChangeRevision);

    int object = 0;
    keep = false;
    SetParAlias(instance_, true, Id("Close"), "", &object, &keep);
    EXPECT_TRUE(Connections(instance_).empty()); // the keep flag decides, also for objects
    keep = true;
    SetParAlias(instance_, true, Id("Close"), "", &object, &keep);
    ASSERT_NE(FindParAlias(instance_, Id("CLOSE")), nullptr);
    EXPECT_EQ(FindParAlias(instance_, Id("CLOSE"))->value.object, &object);
}

TEST_F(ParAliasTest, CopyingTakesCompilerAndTaggedConnectionsAndDropsTheUnmatched) {
    auto* source = new CMInst(Id("Src"));
    holder_->AppendCMInst(source);
    source->AppendParAlias(NewCallParAlias(Id("Open"), "a.b", 1, 2, 3, 4));
    ParAlias* tagged = NewParAlias(Id("Speed"));
    ASSERT_TRUE(ParseConnectionValue("12", tagged, kValInt));
    source->AppendParAlias(tagged);
    source->AppendParAlias(NewCallParAlias(Id("Bogus"), "z", 0, 0, 0, 0));
    ParAlias* plain = NewParAlias(Id("Close"));
    plain->kind = kParAliasText;
    plain->value.text = __CreateString(0, "ignored");
    source->AppendParAlias(plain);

    instance_->BindType(type_.get());
    Connect("Speed", "mine");                           // kind 1: left alone
    instance_->AppendParAlias(NewParAlias(Id("Open"))); // kind 0: replaced
    CopyParAliases(source, instance_);
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"Open=a.b", "Speed=mine"}));
    const ParAlias* open = FindParAlias(instance_, Id("Open"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->kind, kParAliasCompilerText);
    for (uint32_t word : open->origin.words)
        EXPECT_EQ(word, 0u);
}

TEST_F(ParAliasTest, CloningAnInstanceCopiesItsConnectionsWithTheirValues) {
    Connect("Open", "a.b");
    ParAlias* tagged = NewParAlias(Id("Speed"));
    ASSERT_TRUE(ParseConnectionValue("'fast'", tagged, kValString));
    instance_->AppendParAlias(tagged);
    Ptr<ObjInst> copy(instance_->Clone());
    EXPECT_EQ(Connections(copy.get()), Connections(instance_));
    // The copy owns its own texts: deleting the original leaves it intact.
    holder_.reset();
    instance_ = nullptr;
    EXPECT_EQ(Connections(copy.get()), (std::vector<std::string>{"Open=a.b", "Speed='fast'"}));
}

TEST_F(ParAliasTest, ObjectOperationsDeleteCountAndCopy) {
    ParAlias* alias = NewCallParAlias(Id("Open"), "some.path", 0, 0, 0, 0);
    void* ref = alias;
    int32_t total = 0;
    ObjectOperation(&ref, 110, nullptr, &total);
    EXPECT_GE(total, static_cast<int32_t>(sizeof(ParAlias) + 9));
    uint32_t result = 7;
    ObjectOperation(&ref, 37, &result, nullptr);
    EXPECT_EQ(result, 0u);
    ObjectOperation(&ref, 27, &result, nullptr);
    auto* copy = static_cast<ParAlias*>(heap_detail::FromLink(result));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kParAliasCompilerText);
    void* copyRef = copy;
    ObjectOperation(&copyRef, 21, &result, nullptr);
    EXPECT_EQ(copyRef, nullptr);
    ObjectOperation(&ref, 21, &result, nullptr);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(ParAliasTest, ReadersAddConnectionsFromTextsAndInstallThem) {
    MemberBuilderOptions options;
    MessageBucket bucket;
    MemberBuilder record(holder_.get(), options, &bucket);
    EXPECT_FALSE(AddParAliasFromText(record, "Open", "a.b")); // no instance yet
    record.SetCurrentCMInstance(instance_);
    EXPECT_TRUE(AddParAliasFromText(record, "Open", " a.b "));
    EXPECT_FALSE(AddParAliasFromText(record, "OPEN", "c"));  // a namesake
    EXPECT_TRUE(AddParAliasFromText(record, "Close", "  ")); // empty: nothing added
    EXPECT_FALSE(AddParAliasFromText(record, "Speed", "3 +"));
    EXPECT_TRUE(AddParAliasFromText(record, "Speed", "-3"));
    Connect("Old", "gone");
    InstallReadParAliases(record);
    EXPECT_EQ(record.CurrentCMInstance(), nullptr);
    EXPECT_EQ(record.Connections(), nullptr);
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"Open=a.b", "Speed=-3"}));
}

struct ConnectionCase {
    const char* text;
    int32_t target;
    bool ok;
    int32_t kind;
    uint32_t valType;
    const char* valueText; // the connection's value text
};

TEST_F(ParAliasTest, ConnectionValuesParseAndNarrowToTheParameterType) {
    const ConnectionCase cases[] = {
        {"on", kValBool, true, kParAliasTagged, kValBool, "true"},
        {"BOOL#off", kValBool, true, kParAliasTagged, kValBool, "false"},
        {"1", kValBool, true, kParAliasTagged, kValBool, "true"},
        {"2", kValBool, true, kParAliasTagged, kValDInt, "2"},
        {"-2.5", kValReal, true, kParAliasTagged, kValReal, nullptr},
        {"70000", kValInt, true, kParAliasTagged, kValDInt, "70000"},
        {"-300", kValInt, true, kParAliasTagged, kValInt, "-300"},
        // The ends of INT's range, and one beyond each.
        {"-32768", kValInt, true, kParAliasTagged, kValInt, "-32768"},
        {"32767", kValInt, true, kParAliasTagged, kValInt, "32767"},
        {"-32769", kValInt, true, kParAliasTagged, kValDInt, "-32769"},
        {"32768", kValInt, true, kParAliasTagged, kValDInt, "32768"},
        {"70000", kValDWord, true, kParAliasTagged, kValDWord, nullptr},
        {"65535", kValWord, true, kParAliasTagged, kValWord, nullptr},
        {"65536", kValUInt, true, kParAliasTagged, kValDInt, "65536"},
        {"7", kValReal, true, kParAliasTagged, kValReal, nullptr},
        {"'text'", kValString, true, kParAliasTagged, kValString, "'text'"},
        {"T#1h2m", 15, true, kParAliasTagged, kValDuration, "1h2m"},
        {"5s", 15, true, kParAliasTagged, kValDuration, "5s"},
        {"WORD#12", kValWord, true, kParAliasTagged, kValWord, nullptr},
        // A number keeps every bit or is refused: never cut to a width or wrapped to a sign.
        {"WORD#65536", kValWord, false, 0, 0, nullptr},
        {"4294967295", kValDWord, true, kParAliasTagged, kValDWord, "16#FFFFFFFF"},
        {"3000000000", kValReal, true, kParAliasTagged, kValReal, nullptr},
        {"4294967296", kValDWord, false, 0, 0, nullptr},
        {"-2147483648", kValDInt, true, kParAliasTagged, kValDInt, "-2147483648"},
        {"VAR_EXTERNAL a.b[-1].c[+2]:d", 0, true, kParAliasCompilerText, 0, "a.b[-1].c[2]:d"},
        {"x", 0, true, kParAliasCompilerText, 0, "x"},
        {"a.", 0, false, 0, 0, nullptr},
        {"a[1", 0, false, 0, 0, nullptr},
        {"a:", 0, false, 0, 0, nullptr},
        {"T#x", 15, false, 0, 0, nullptr},
        {"BOOL#1", kValBool, false, 0, 0, nullptr},
        {"1 2", kValDInt, false, 0, 0, nullptr},
        {"", kValDInt, false, 0, 0, nullptr},
        {";", kValDInt, false, 0, 0, nullptr},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.text);
        ParAlias* alias = NewParAlias(Id("P"));
        EXPECT_EQ(ParseConnectionValue(c.text, alias, c.target), c.ok);
        if (c.ok) {
            EXPECT_EQ(alias->kind, c.kind);
            if (c.kind == kParAliasTagged) {
                EXPECT_EQ(alias->value.tagged->ValType, c.valType);
            }
            if (c.valueText != nullptr) {
                CString text;
                GetParAliasValueText(alias, text);
                EXPECT_EQ(text.str(), c.valueText);
            }
        }
        DeleteParAlias(alias);
    }
    ParAlias* real = NewParAlias(Id("R"));
    ASSERT_TRUE(ParseConnectionValue("-2.5", real, kValReal));
    EXPECT_FLOAT_EQ(real->value.tagged->Value.r, -2.5f);
    DeleteParAlias(real);
}

TEST_F(ParAliasTest, ValueTextsReadOneValue) {
    struct Case {
        const char* text;
        uint32_t type;
        const char* stringValue;
    } cases[] = {
        {"on", kValBool, nullptr},
        {"+12", kValDInt, nullptr},
        {"-2.5", kValReal, nullptr},
        {"'abc'", kValString, "abc"},
        {"Time_Value '2020-01-02-03:04:05'", kValTime, "2020-01-02-03:04:05"},
        {"Duration_Value '1h'", kValDuration, "1h"},
        {"1d2h", kValDuration, "1d2h"},
        {"3000000000", kValDWord, nullptr},
        {"99999999999", kValUndefined, nullptr},
        {"12 x", kValUndefined, nullptr},
        {"x", kValUndefined, nullptr},
        {"Time_Value 3", kValUndefined, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TaggedValue value{};
        bool empty = true;
        ParseValueText(c.text, &value, &empty);
        EXPECT_EQ(value.ValType, c.type);
        EXPECT_FALSE(empty);
        if (c.stringValue != nullptr) {
            EXPECT_EQ(std::string(StringTextPtr(value.Value.s), StringLength(value.Value.s)), c.stringValue);
        }
        FreeValueRecord(value);
    }
    TaggedValue value{};
    ParseValueText("on", &value, nullptr);
    EXPECT_EQ(value.Value.b, 1);
    ParseValueText("-2.5", &value, nullptr);
    EXPECT_FLOAT_EQ(value.Value.r, -2.5f);
}

TEST_F(ParAliasTest, ConstantValuesMustBeWholeLiterals) {
    TaggedValue value{};
    EXPECT_TRUE(ParseConstantValue("T#2s", &value));
    EXPECT_EQ(value.ValType, kValDuration);
    FreeValueRecord(value);
    EXPECT_TRUE(ParseConstantValue("DWORD#7", &value));
    EXPECT_EQ(value.ValType, kValDWord);
    EXPECT_EQ(value.Value.u, 7u);
    EXPECT_FALSE(ParseConstantValue("7 8", &value));
    EXPECT_FALSE(ParseConstantValue("name", &value));
    EXPECT_FALSE(ParseConstantValueEx(type_.get(), "Unknown.Constant", &value, true));
}

TEST_F(ParAliasTest, FuzzedConnectionTextsNeverCrash) {
    platform::os::testing::MutationFuzzer fuzzer(
        {"VAR_EXTERNAL a.b[-1].c:d", "T#1h2m", "DT#2020-01-02-03:04:05", "BOOL#on", "WORD#12", "'s'", "-2.5"},
        {".", "[", "]", ":", "#", "'", "-", "+", "T#", "DT#", "Time_Value"});
    fuzzer.Run([](std::string_view input) {
        const CString text{std::string(input)};
        ParAlias* alias = NewParAlias(Id("P"));
        const bool ok = ParseConnectionValue(text, alias, kValInt);
        if (ok) {
            ASSERT_TRUE(alias->kind == kParAliasTagged || alias->kind == kParAliasCompilerText);
        }
        DeleteParAlias(alias);
        TaggedValue value{};
        ParseValueText(text, &value, nullptr);
        FreeValueRecord(value);
        if (ParseConstantValue(text, &value))
            FreeValueRecord(value);
    });
}

TEST_F(ParAliasTest, SilentChecksCompileQuietlyOutsideBuildPasses) {
    parameters_test::RecordingCheck check;
    SilentCheckModule(type_.get());
    ASSERT_EQ(check.compiled.size(), 1u);
    EXPECT_TRUE(check.inProgressWhileCompiling);
    EXPECT_TRUE(check.lastOptions.bits[0] && !check.lastOptions.bits[1] && check.lastOptions.bits[2]);
    EXPECT_EQ(check.reported, std::vector<ObjType*>{type_.get()});
    EXPECT_FALSE(IsCheckInProgress());

    BeginBuildPass(3);
    EXPECT_EQ(check.resets, 1);
    EXPECT_EQ(GetBuildPassMode(), 3);
    SilentCheckInstanceType(instance_);
    EXPECT_EQ(check.compiled.size(), 1u);
    CheckModule(type_.get()); // an explicit check runs, with the pass mode cleared during it
    EXPECT_EQ(check.compiled.size(), 2u);
    EXPECT_EQ(GetBuildPassMode(), 3);
    EndBuildPass();

    SetSilentCheckSuppressed(true);
    SilentCheckModule(type_.get());
    SetSilentCheckSuppressed(false);
    EXPECT_EQ(check.compiled.size(), 2u);
}

TEST_F(ParAliasTest, ChecksAfterInsertionCollectMessagesUnlessSkipped) {
    parameters_test::RecordingCheck check;
    MessageBucket bucket;
    const uint8_t skip[2] = {1, 1};
    CheckAfterInsert(skip, type_.get(), bucket);
    EXPECT_TRUE(check.compiled.empty());
    const uint8_t full[2] = {1, 0};
    CheckAfterInsert(full, type_.get(), bucket);
    ASSERT_EQ(check.compiled.size(), 1u);
    EXPECT_EQ(check.lastOptions.mode, 1);
}

} // namespace

namespace {

// The online client and the value dialog, answering as a user would.
class ScriptedEntry : public IOnlineValueEntry {
public:
    ScriptedEntry() { SetOnlineValueEntry(this); }
    ~ScriptedEntry() override {
        SetOnlineValueEntry(nullptr);
        FreeValueRecord(current);
        FreeValueRecord(written);
    }
    bool ReadValue(void*, ObjInst*, TaggedValue& value) override {
        value = current;
        if (current.ValType == kValString || current.ValType == kValDuration || current.ValType == kValTime)
            value.Value.s = DuplicateString(0, current.Value.s);
        return true;
    }
    void WriteValue(void*, ObjInst*, const TaggedValue& value) override {
        FreeValueRecord(written);
        written = value;
        if (value.ValType == kValString || value.ValType == kValDuration || value.ValType == kValTime)
            written.Value.s = DuplicateString(0, value.Value.s);
        ++writes;
    }
    bool RunValueDialog(ValueDialogRequest& request) override {
        shown = request;
        request.number = number;
        request.text = text;
        return !cancel;
    }
    void ShowOkBox(const CString& message) override { boxes.push_back(message.str()); }

    TaggedValue current{};
    TaggedValue written{};
    ValueDialogRequest shown;
    double number = 0;
    CString text;
    bool cancel = false;
    int writes = 0;
    std::vector<std::string> boxes;
};

TEST(OnlineValueEntry, NumbersAreAskedWithinTheirTypesRange) {
    auto variable = Make<UserDefVar>("v");
    ScriptedEntry entry;
    entry.current = TaggedValue{kValInt, {.i = 12}};
    entry.number = 100;
    EnterVariableValue(nullptr, variable.get(), kValInt);
    EXPECT_TRUE(entry.shown.numeric);
    EXPECT_EQ(entry.shown.number, 12);
    EXPECT_EQ(entry.shown.minimum, -32768);
    EXPECT_EQ(entry.shown.maximum, 32767);
    ASSERT_EQ(entry.writes, 1);
    EXPECT_EQ(entry.written.ValType, kValInt);
    EXPECT_EQ(entry.written.Value.i, 100);

    entry.number = 40000; // outside the range: nothing written
    EnterVariableValue(nullptr, variable.get(), kValInt);
    entry.cancel = true;
    entry.number = 5;
    EnterVariableValue(nullptr, variable.get(), kValInt);
    EXPECT_EQ(entry.writes, 1);
}

TEST(OnlineValueEntry, TextsAreCutToTheVariablesLengthAndTimesConverted) {
    auto variable = Make<UserDefVar>("v");
    ScriptedEntry entry;
    entry.current = TaggedValue{kValString, {.s = __CreateString(0, std::string(50, 'x').c_str())}};
    entry.text = "new";
    EnterVariableValue(nullptr, variable.get(), kValString);
    EXPECT_EQ(entry.shown.maxLength, 40);
    EXPECT_EQ(entry.boxes, std::vector<std::string>{std::string(40, 'x')});
    ASSERT_EQ(entry.writes, 1);
    EXPECT_STREQ(StringTextPtr(entry.written.Value.s), "new");

    FreeValueRecord(entry.current);
    entry.current = TaggedValue{kValDuration, {.s = __CreateString(0, "1h")}};
    entry.text = "2m";
    EnterVariableValue(nullptr, variable.get(), kValDuration);
    EXPECT_FALSE(entry.shown.text.IsEmpty());
    ASSERT_EQ(entry.writes, 2);
    EXPECT_EQ(entry.written.ValType, kValDuration);
    EXPECT_STREQ(StringTextPtr(entry.written.Value.s), "2m");

    entry.text = "not a duration";
    EnterVariableValue(nullptr, variable.get(), kValDuration);
    EXPECT_EQ(entry.writes, 2);
}

} // namespace

namespace {

TEST_F(ParAliasTest, ChangingAModulesTypeMatchesItsConnectionsAndChecksTheHolder) {
    parameters_test::RecordingCheck check;
    Connect("Speed", "s");
    Connect("Gone", "g");
    Connect("Open", "o");
    ChangeModuleInstanceType(instance_, type_.get(), false);
    EXPECT_EQ(Connections(instance_), (std::vector<std::string>{"Open=o", "Speed=s", "Gone=g"}));
    EXPECT_EQ(check.compiled, std::vector<ObjType*>{holder_.get()});
}

} // namespace
