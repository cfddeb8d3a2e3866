#include "source/ApplicationLayer/AppCompiler/scanner/iec_identifier.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr size_t kMaxIdentifierLength = 32;

// The words of the scanners' token table that have the shape of an identifier; the punctuation
// entries can never collide with one.
// clang-format off
constexpr std::string_view kTokenWords[] = {
    "MOD", "IF", "THEN", "ELSIF", "ELSE", "END_IF", "AND", "OR", "XOR", "NOT", "true", "false", "on", "off",
    "FreeWord0", "EQUATIONBLOCK", "EQUATIONS", "CODEBLOCK", "END_CODEBLOCK", "INSTRUCTIONLIST",
    "STRUCTUREDTEXT", "LADDERDIAGRAM", "FUNCTIONBLOCKDIAGRAM", "FOR", "TO", "BY", "END_FOR", "WHILE", "DO",
    "END_WHILE", "REPEAT", "UNTIL", "END_REPEAT", "EXIT", "RETURN", "__TextLineSym", "__EOLSym", "EN",
    "ENO", "EndComment", "CONTACT", "NG_CONTACT", "P_CONTACT", "N_CONTACT", "COIL", "NG_COIL", "S_COIL",
    "R_COIL", "M_COIL", "SM_COIL", "RM_COIL", "P_COIL", "N_COIL", "CASE", "END_CASE", "LD", "LDN", "STN",
    "S", "R", "ANDN", "ORN", "XORN", "GT", "GE", "EQ", "LT", "LE", "NE", "RET", "RETC", "RETCN", "JMP",
    "JMPC", "JMPCN", "CAL", "CALC", "CALCN", "__LabelSym", "InVar_", "OutVar_", "InteractObjects_",
    "SimpleInteract_", "MenuInteract_", "SelectVariable_", "RealVar_", "xCoord_", "yCoord_", "Variable_",
    "OpMin_", "OpMax_", "OpStep_", "SetAction_", "ResetAction_", "ToggleAction_", "AutoMan_",
    "GraphObjects_", "LineObject_", "OvalObject_", "RectangleObject_", "SegmentObject_", "PolygonObject_",
    "Spline_", "TextObject_", "Polyline_", "LeftAligned_", "CenterAligned_", "RightAligned_", "FillColour_",
    "OutlineColour_", "ColourStyle_", "Width_", "VarName_", "ValueFraction_", "Colour0_", "Colour1_",
    "ZoomLimits", "Enable_", "ClippingBounds", "Dim_", "FreeWord5", "Connection_", "ConnectionNode_",
    "Zoomable", "SymbolModule", "LayerModule", "IgnoreMaxModule", "ModuleDef", "Invocation",
    "CompositeObject", "KeepShape_", "InteractionWindowAttr_", "Title_", "Class_", "Timeout_", "Displayed_",
    "HRoot_", "VisibleTitle_", "Resizable_", "MaintainRatio_", "AlwaysOnTop_", "VisibleScrollBars_",
    "UndefWindow_", "NewWindow_", "ToggleWindow_", "DeleteWindow_", "EditFile_", "Path_", "RelativePos_",
    "END_TYPE", "END_STRUCT", "END_FUNCTION_BLOCK", "END_VAR", "END_FUNCTION", "END_PROCEDURE",
    "END_MODULE", "END_PROGRAM", "FUNCTION_BLOCK", "FUNCTION", "PROCEDURE", "MODULE", "SINGLE_MODULE",
    "ROOT_MODULE", "PROGRAM", "SINGLE_PROGRAM", "TYPE", "STRUCT", "VAR", "VAR_INPUT", "VAR_OUTPUT",
    "VAR_IN_OUT", "VAR_EXTERNAL", "VAR_FB", "VAR_TEMP", "VAR_MULTI_INPUT", "VAR_MULTI_OUTPUT",
    "VAR_MULTI_IN_OUT", "VAR_TASK_INPUT", "VAR_MODULE", "VAR_MULTI_SIZE", "WITH", "TASK", "OF", "ARRAY",
    "HIDDEN", "RETAIN", "COLDRETAIN", "NOSORT", "SIGNALIN", "SIGNALOUT", "READ_PERMISSION",
    "WRITE_PERMISSION", "ZorbView", "ZorbOperate", "ZorbTune", "ZorbEngineer", "ZorbAdmin", "batch",
    "DUMMYXXXXX", "READONLY", "NOUSERACCESS", "CREATEQUELANOBJECT", "CREATEHISTORYASPECT",
    "CREATEEVENTASPECT", "CREATESIMPLEEVENTASPECT", "GETBATCHOBJECTDATA", "BATCHUNIT", "BATCHEQUIPMODULE",
    "BATCHPHASE", "BATCH_UNITCORE", "BATCH_EQUIPMODULECORE", "BATCH_PHASECORE", "BATCHPARAMETER",
    "BATCHATTRIBUTE", "GUID", "GUIDNumberSym", "MODULEDEFINITION", "RECORD", "MODULEPARAMETERS",
    "VAR_GLOBAL", "PRIVATE_", "Protected_", "SECURE", "SUBMODULES", "CONSTANT", "LOCALVARIABLES", "STATE",
    "DATECODE", "Internal_ChangeTime_", "External_ChangeTime_", "Firmware_Number_", "ProductMask_",
    "Non_Expandable_", "Invisible_", "ModuleCode", "ENDDEF", "GroupConn", "CheckSum_", "CONSTANTS",
    "END_CONSTANTS", "INSTANCE_SPECIFIC_DATA", "END_INSTANCE_SPECIFIC_DATA", "INSTANCE_SPECIFIC_INIT_VALS",
    "END_INSTANCE_SPECIFIC_INIT_VALS", "COORD", "OBJSIZE", "IntObjPickButton", "Default",
    "ProcedureInteract", "LitString", "SeqTimer", "SeqTimerCheck", "SeqControl", "Duration_Value",
    "Time_Value", "Module_In_View", "Value_Changed", "Event_Text_", "Event_Tag_", "Event_Severity_",
    "Event_Class_", "Disable_", "Format_String_", "Grid", "Key_", "ComBut_", "ComButProc_", "OptBut_",
    "CheckBox_", "TextBox_", "Visible_", "Abs_", "Relative_", "Value_", "Decimal_", "Digits_", "NoOf_",
    "SetVal_", "SetApp_", "Two_Layers_", "Layer_", "Bool_Value", "Int_Value", "Real_Value", "String_Value",
    "Alt_Text", "Enable_Delay", "OK_Variable", "Cancel_Variable", "Non_Zoomable", "LayerLimit_",
    "GenComposite_", "AlarmList_", "BarGraph_", "HistoryGraph_", "StringTable_", "PathTable_",
    "StringTableList_", "Expression_", "Horizontal_", "Vertical_", "BarAxis_", "Bar_", "BarLimit_",
    "HistoryAxis_", "HistoryCurve_", "HistoryLimit_", "HistoryRuler_", "LIBRARYREFERENCES",
    "RangeUpperLimit_", "RangeLowerLimit_", "RefAxisPos_", "IndexVar_", "LimitValue_", "ResetToDefault_",
    "TimeRange_", "StartTime_", "TimeOffset_", "RunningStart_", "RelativeTime_",
};
// clang-format on

constexpr std::string_view kTypeNames[] = {
    "bool",          "sint",   "int",  "dint",  "lint",  "usint", "uint",
    "udint",         "ulint",  "real", "lreal", "time",  "date",  "time_of_day",
    "date_and_time", "string", "byte", "word",  "dword", "lword", "wstring",
};

struct CharClasses {
    std::array<bool, 256> first{};
    std::array<bool, 256> follow{};

    CharClasses() {
        auto set = [this](int from, int to) {
            for (int c = from; c <= to; ++c)
                first[static_cast<size_t>(c)] = true;
        };
        set('A', 'Z');
        set('a', 'z');
        set('_', '_');
        set(140, 140);
        set(156, 156);
        set(159, 159);
        set(192, 207);
        set(209, 214);
        set(216, 221);
        set(223, 239);
        set(241, 246);
        set(248, 253);
        set(255, 255);
        follow = first;
        for (int c = '0'; c <= '9'; ++c)
            follow[static_cast<size_t>(c)] = true;
    }
};

const CharClasses& Classes() {
    static const CharClasses classes;
    return classes;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool ValidFirstCharInIdent(unsigned char ch) {
    return Classes().first[ch];
}

bool ValidFollowCharInIdent(unsigned char ch) {
    return Classes().follow[ch];
}

bool IsReservedWord(std::string_view text) {
    auto matches = [text](std::string_view word) { return EqualsNoCase(word, text); };
    return std::any_of(std::begin(kTokenWords), std::end(kTokenWords), matches) ||
           std::any_of(std::begin(kTypeNames), std::end(kTypeNames), matches);
}

bool IParsing_Util::IsValidIdent(const std::string& text) {
    if (text.empty() || text.size() > kMaxIdentifierLength)
        return false;
    if (!ValidFirstCharInIdent(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < text.size(); ++i)
        if (!ValidFollowCharInIdent(static_cast<unsigned char>(text[i])))
            return false;
    return !IsReservedWord(text);
}
