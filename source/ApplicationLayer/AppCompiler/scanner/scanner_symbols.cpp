#include "source/ApplicationLayer/AppCompiler/scanner/scanner_symbols.h"

#include "runtime/base/ident.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace {

struct TokenRow {
    int32_t symbol;
    const char* text;
};

// clang-format off
constexpr TokenRow kTokenRows[] = {
    {12, "("}, {13, ")"}, {14, "."}, {15, "<"}, {16, ">"}, {17, "<="}, {18, ">="}, {19, "="}, {20, "<>"}, {21, "+"},
    {22, "-"}, {23, "*"}, {24, "/"}, {25, "MOD"}, {26, "**"}, {27, "IF"}, {28, "THEN"}, {29, "ELSIF"}, {30, "ELSE"},
    {31, "END_IF"}, {32, "AND"}, {33, "&"}, {34, "OR"}, {35, "XOR"}, {36, "NOT"}, {37, "true"}, {38, "false"}, {39,
    "on"}, {40, "off"}, {41, "FreeWord0"}, {42, "EQUATIONBLOCK"}, {43, "EQUATIONS"}, {44, "CODEBLOCK"}, {45,
    "END_CODEBLOCK"}, {46, "INSTRUCTIONLIST"}, {47, "STRUCTUREDTEXT"}, {48, "LADDERDIAGRAM"}, {49,
    "FUNCTIONBLOCKDIAGRAM"}, {50, "FOR"}, {51, "TO"}, {52, "BY"}, {53, "END_FOR"}, {54, "WHILE"}, {55, "DO"}, {56,
    "END_WHILE"}, {57, "REPEAT"}, {58, "UNTIL"}, {59, "END_REPEAT"}, {60, "EXIT"}, {61, "RETURN"}, {62,
    "__TextLineSym"}, {63, "__EOLSym"}, {64, "EN"}, {65, "ENO"}, {66, "EndComment"}, {67, "CONTACT"}, {68,
    "NG_CONTACT"}, {69, "P_CONTACT"}, {70, "N_CONTACT"}, {71, "COIL"}, {72, "NG_COIL"}, {73, "S_COIL"}, {74,
    "R_COIL"}, {75, "M_COIL"}, {76, "SM_COIL"}, {77, "RM_COIL"}, {78, "P_COIL"}, {79, "N_COIL"}, {81, "CASE"}, {82,
    "END_CASE"}, {83, ".."}, {84, "LD"}, {85, "LDN"}, {86, "STN"}, {87, "S"}, {88, "R"}, {89, "ANDN"}, {90, "&N"},
    {91, "ORN"}, {92, "XORN"}, {93, "GT"}, {94, "GE"}, {95, "EQ"}, {96, "LT"}, {97, "LE"}, {98, "NE"}, {99, "RET"},
    {100, "RETC"}, {101, "RETCN"}, {102, "JMP"}, {103, "JMPC"}, {104, "JMPCN"}, {105, "CAL"}, {106, "CALC"}, {107,
    "CALCN"}, {108, "__LabelSym"}, {109, "InVar_"}, {110, "OutVar_"}, {111, "InteractObjects_"}, {112,
    "SimpleInteract_"}, {113, "MenuInteract_"}, {114, "SelectVariable_"}, {115, "RealVar_"}, {116, "xCoord_"}, {117,
    "yCoord_"}, {118, "Variable_"}, {119, "OpMin_"}, {120, "OpMax_"}, {121, "OpStep_"}, {122, "SetAction_"}, {123,
    "ResetAction_"}, {124, "ToggleAction_"}, {125, "AutoMan_"}, {126, "GraphObjects_"}, {127, "LineObject_"}, {128,
    "OvalObject_"}, {129, "RectangleObject_"}, {130, "SegmentObject_"}, {131, "PolygonObject_"}, {132, "Spline_"},
    {133, "TextObject_"}, {134, "Polyline_"}, {135, "LeftAligned_"}, {136, "CenterAligned_"}, {137,
    "RightAligned_"}, {138, "FillColour_"}, {139, "OutlineColour_"}, {140, "ColourStyle_"}, {141, "Width_"}, {142,
    "VarName_"}, {143, "ValueFraction_"}, {144, "Colour0_"}, {145, "Colour1_"}, {146, "ZoomLimits"}, {147,
    "Enable_"}, {148, "ClippingBounds"}, {149, "Dim_"}, {150, "FreeWord5"}, {151, "Connection_"}, {152,
    "ConnectionNode_"}, {153, "Zoomable"}, {154, "SymbolModule"}, {155, "LayerModule"}, {156, "IgnoreMaxModule"},
    {157, "ModuleDef"}, {158, "Invocation"}, {159, "CompositeObject"}, {160, "KeepShape_"}, {161,
    "InteractionWindowAttr_"}, {162, "Title_"}, {163, "Class_"}, {164, "Timeout_"}, {165, "Displayed_"}, {166,
    "HRoot_"}, {167, "VisibleTitle_"}, {168, "Resizable_"}, {169, "MaintainRatio_"}, {170, "AlwaysOnTop_"}, {171,
    "VisibleScrollBars_"}, {172, "UndefWindow_"}, {173, "NewWindow_"}, {174, "ToggleWindow_"}, {175,
    "DeleteWindow_"}, {176, "EditFile_"}, {177, "Path_"}, {178, "RelativePos_"}, {179, "END_TYPE"}, {180,
    "END_STRUCT"}, {181, "END_FUNCTION_BLOCK"}, {182, "END_VAR"}, {183, "END_FUNCTION"}, {184, "END_PROCEDURE"},
    {185, "END_MODULE"}, {186, "END_PROGRAM"}, {187, "FUNCTION_BLOCK"}, {188, "FUNCTION"}, {189, "PROCEDURE"}, {190,
    "MODULE"}, {191, "SINGLE_MODULE"}, {192, "ROOT_MODULE"}, {193, "PROGRAM"}, {194, "SINGLE_PROGRAM"}, {195,
    "TYPE"}, {196, "STRUCT"}, {197, "VAR"}, {198, "VAR_INPUT"}, {199, "VAR_OUTPUT"}, {200, "VAR_IN_OUT"}, {201,
    "VAR_EXTERNAL"}, {202, "VAR_FB"}, {203, "VAR_TEMP"}, {204, "VAR_MULTI_INPUT"}, {205, "VAR_MULTI_OUTPUT"}, {206,
    "VAR_MULTI_IN_OUT"}, {207, "VAR_TASK_INPUT"}, {208, "VAR_MODULE"}, {209, "VAR_MULTI_SIZE"}, {210, "WITH"}, {211,
    "TASK"}, {212, "["}, {213, "]"}, {214, "OF"}, {215, "ARRAY"}, {216, "HIDDEN"}, {217, "RETAIN"}, {218,
    "COLDRETAIN"}, {219, "NOSORT"}, {221, "SIGNALIN"}, {222, "SIGNALOUT"}, {223, "READ_PERMISSION"}, {224,
    "WRITE_PERMISSION"}, {225, "ZorbView"}, {226, "ZorbOperate"}, {227, "ZorbTune"}, {228, "ZorbEngineer"}, {229,
    "ZorbAdmin"}, {230, "batch"}, {241, "INT#"}, {242, "DINT#"}, {243, "UINT#"}, {244, "UDINT#"}, {245, "REAL#"},
    {246, "T#"}, {247, "DT#"}, {248, "BOOL#"}, {249, "WORD#"}, {250, "DWORD#"}, {251, "DUMMYXXXXX"}, {252,
    "READONLY"}, {253, "NOUSERACCESS"}, {254, "CREATEQUELANOBJECT"}, {255, "CREATEHISTORYASPECT"}, {256,
    "CREATEEVENTASPECT"}, {257, "CREATESIMPLEEVENTASPECT"}, {258, "GETBATCHOBJECTDATA"}, {259, "BATCHUNIT"}, {260,
    "BATCHEQUIPMODULE"}, {262, "BATCHPHASE"}, {263, "BATCH_UNITCORE"}, {264, "BATCH_EQUIPMODULECORE"}, {266,
    "BATCH_PHASECORE"}, {267, "BATCHPARAMETER"}, {268, "BATCHATTRIBUTE"}, {269, "GUID"}, {270, "GUIDNumberSym"},
    {271, "MODULEDEFINITION"}, {272, "RECORD"}, {273, "MODULEPARAMETERS"}, {274, "VAR_GLOBAL"}, {275, "PRIVATE_"},
    {276, "Protected_"}, {277, "SECURE"}, {278, "SUBMODULES"}, {279, "coldretain "}, {280, "CONSTANT"}, {281,
    "LOCALVARIABLES"}, {282, "STATE"}, {283, "DATECODE"}, {284, "Internal_ChangeTime_"}, {285,
    "External_ChangeTime_"}, {286, "Firmware_Number_"}, {287, "ProductMask_"}, {288, "Non_Expandable_"}, {289,
    "Invisible_"}, {290, "ModuleCode"}, {291, "ENDDEF"}, {292, "GroupConn"}, {293, "CheckSum_"}, {294, "CONSTANTS"},
    {295, "END_CONSTANTS"}, {296, "INSTANCE_SPECIFIC_DATA"}, {297, "END_INSTANCE_SPECIFIC_DATA"}, {298,
    "INSTANCE_SPECIFIC_INIT_VALS"}, {299, "END_INSTANCE_SPECIFIC_INIT_VALS"}, {300, "COORD"}, {301, "OBJSIZE"},
    {302, "=>"}, {303, ":="}, {304, ","}, {305, ":"}, {306, ";"}, {307, "\""}, {308, "(*"}, {309, "*)"}, {310,
    "IntObjPickButton"}, {311, "Default"}, {312, "ProcedureInteract"}, {313, "LitString"}, {314, "SeqTimer"}, {315,
    "SeqTimerCheck"}, {316, "SeqControl"}, {317, "Duration_Value"}, {318, "Time_Value"}, {319, "Module_In_View"},
    {320, "Value_Changed"}, {321, "Event_Text_"}, {322, "Event_Tag_"}, {323, "Event_Severity_"}, {324,
    "Event_Class_"}, {325, "Disable_"}, {326, "Format_String_"}, {327, "Grid"}, {328, "Key_"}, {329, "ComBut_"},
    {330, "ComButProc_"}, {331, "OptBut_"}, {332, "CheckBox_"}, {333, "TextBox_"}, {334, "Visible_"}, {335, "Abs_"},
    {336, "Relative_"}, {337, "Value_"}, {338, "Decimal_"}, {339, "Digits_"}, {340, "NoOf_"}, {341, "SetVal_"},
    {342, "SetApp_"}, {343, "Two_Layers_"}, {344, "Layer_"}, {345, "Bool_Value"}, {346, "Int_Value"}, {347,
    "Real_Value"}, {348, "String_Value"}, {349, "Alt_Text"}, {350, "Enable_Delay"}, {351, "OK_Variable"}, {352,
    "Cancel_Variable"}, {353, "Non_Zoomable"}, {354, "LayerLimit_"}, {355, "GenComposite_"}, {356, "AlarmList_"},
    {357, "BarGraph_"}, {358, "HistoryGraph_"}, {359, "StringTable_"}, {360, "PathTable_"}, {361,
    "StringTableList_"}, {362, "Expression_"}, {363, "Horizontal_"}, {364, "Vertical_"}, {365, "BarAxis_"}, {366,
    "Bar_"}, {367, "BarLimit_"}, {368, "HistoryAxis_"}, {369, "HistoryCurve_"}, {370, "HistoryLimit_"}, {371,
    "HistoryRuler_"}, {372, "LIBRARYREFERENCES"}, {373, "RangeUpperLimit_"}, {374, "RangeLowerLimit_"}, {375,
    "RefAxisPos_"}, {376, "IndexVar_"}, {377, "LimitValue_"}, {378, "ResetToDefault_"}, {379, "TimeRange_"}, {380,
    "StartTime_"}, {381, "TimeOffset_"}, {382, "RunningStart_"}, {383, "RelativeTime_"}
};

constexpr uint16_t kSyntaxErrorMessages[] = {
    0, 0, 1100, 1100, 1107, 1108, 1109, 1111, 1110, 1114, 1115, 1104, 1108, 1127, 1287, 1116, 1341, 1342, 1118,
    1119, 1287, 1120, 1387, 1125, 1146, 1388, 1100, 1287, 1126, 1116, 1440, 1128, 1101, 1101, 1103, 1441, 1289,
    1442, 1123, 1134, 1134, 1131, 1358, 1132, 1100, 1287, 1126, 1133, 1134, 1134, 1135, 1136, 1137, 1135, 1138,
    1139, 1140, 1141, 1142, 1389, 1390, 1391, 1100, 1390, 1392, 1123, 1149, 1127, 1127, 1148, 1100, 1100, 1108,
    1127, 1100, 1108, 1107, 1108, 1108, 1127, 1149, 1130, 1287, 1150, 1151, 1148, 1148, 1152, 1153, 1100, 1287,
    1120, 1154, 1155, 1179, 1126, 1126, 1130, 1126, 1130, 1130, 1180, 1126, 1130, 1181, 1107, 1113, 1113, 1113,
    1113, 1126, 1126, 1126, 1126, 1130, 1130, 1126, 1182, 1376, 1183, 1108, 1126, 1134, 1123, 1184, 1123, 1126,
    1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1185, 1186, 1187, 1188, 1189, 1190,
    1191, 1192, 1126, 1126, 1126, 1193, 1194, 1126, 1126, 1195, 1123, 1126, 1126, 1126, 1126, 1196, 1123, 1126,
    1126, 1126, 1197, 1184, 1100, 1100, 1107, 1114, 1130, 1113, 1114, 1130, 1108, 1126, 1118, 1108, 1116, 1126,
    1114, 1134, 1114, 1134, 1108, 1104, 1126, 1114, 1134, 1114, 1134, 1108, 1104, 1126, 1114, 1130, 1114, 1130,
    1108, 1104, 1126, 1192, 1108, 1198, 1126, 1192, 1108, 1198, 1126, 1192, 1108, 1198, 1114, 1134, 1199, 1200,
    1126, 1201, 1202, 1192, 1194, 1203, 1195, 1204, 1134, 1192, 1192, 1328, 1203, 1195, 1204, 1134, 1205, 1205,
    1206, 1126, 1118, 1200, 1126, 1196, 1126, 1192, 1199, 1207, 1200, 1126, 1126, 1118, 1208, 1209, 1211, 1212,
    1213, 1126, 1114, 1130, 1214, 1126, 1134, 1215, 1126, 1118, 1195, 1216, 1126, 1217, 1126, 1118, 1218, 1219,
    1220, 1221, 1126, 1114, 1130, 1222, 1126, 1130, 1195, 1196, 1210, 1223, 1134, 1224, 1225, 1126, 1114, 1130,
    1195, 1196, 1199, 1200, 1126, 1226, 1126, 1118, 1227, 1126, 1118, 1228, 1229, 1230, 1231, 1222, 1126, 1114,
    1130, 1235, 1235, 1235, 1195, 1126, 1216, 1126, 1214, 1126, 1134, 1237, 1118, 1238, 1118, 1239, 1118, 1217,
    1240, 1231, 1213, 1126, 1114, 1130, 1212, 1211, 1216, 1126, 1214, 1126, 1134, 1215, 1126, 1118, 1195, 1241,
    1118, 1217, 1243, 1212, 1211, 1232, 1244, 1126, 1134, 1220, 1195, 1196, 1199, 1245, 1246, 1247, 1248, 1249,
    1250, 1251, 1118, 1134, 1253, 1254, 1254, 1254, 1254, 1254, 1254, 1254, 1233, 1223, 1255, 1126, 1134, 1224,
    1225, 1126, 1114, 1130, 1195, 1196, 1256, 1234, 1114, 1134, 1114, 1134, 1118, 1118, 1114, 1130, 1114, 1134,
    1114, 1130, 1114, 1134, 1257, 1258, 1259, 1260, 1373, 1261, 1262, 1373, 1263, 1264, 1265, 1100, 1373, 1126,
    1126, 1126, 1126, 1126, 1116, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1266, 1126, 1126, 1126, 1126,
    1126, 1126, 1126, 1192, 1126, 1126, 1126, 1126, 1126, 1126, 1266, 1267, 1126, 1268, 1126, 1126, 1126, 1126,
    1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1126, 1194, 1267, 1269, 1126, 1126, 1126, 1126,
    1126, 1195, 1123, 1126, 1126, 1126, 1126, 1196, 1123, 1126, 1126, 1126, 1107, 1113, 1108, 1114, 1130, 1126,
    1114, 1130, 1114, 1130, 1114, 1130, 1114, 1134, 1118, 1114, 1119, 1123, 1108, 1192, 1270, 1114, 1119, 1279,
    1280, 1281, 1192, 1104, 1119, 1100, 1100, 1100, 1286, 1114, 1134, 1287, 1119, 1134, 1327, 1119, 1114, 1134,
    1332, 1332, 1130, 1192, 1119, 1119, 1332, 1134, 1332, 1118, 1118, 1332, 1323
};
// clang-format on

constexpr const char* kTypeNames[][2] = {
    {"bool", "BOOL"},
    {"sint", "SINT"},
    {"int", "INT"},
    {"dint", "DINT"},
    {"lint", "LINT"},
    {"usint", "USINT"},
    {"uint", "UINT"},
    {"udint", "UDINT"},
    {"ulint", "ULINT"},
    {"real", "REAL"},
    {"lreal", "LREAL"},
    {"time", "TIME"},
    {"date", "DATE"},
    {"time_of_day", "TIME_OF_DAY"},
    {"date_and_time", "DATE_AND_TIME"},
    {"string", "STRING"},
    {"byte", "BYTE"},
    {"word", "WORD"},
    {"dword", "DWORD"},
    {"lword", "LWORD"},
    {"wstring", "WSTRING"},
};

unsigned char FoldCase(unsigned char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 'a' + 'A') : ch;
}

struct NoCaseLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return FoldCase(static_cast<unsigned char>(x)) < FoldCase(static_cast<unsigned char>(y));
        });
    }
};

struct SymbolTables {
    std::map<int32_t, std::string> tokenText;
    std::map<std::string, int32_t, NoCaseLess> reservedWords;
    std::map<std::string, std::string, NoCaseLess> typeNames;
    std::map<int32_t, uint32_t> flags;

    SymbolTables() {
        // The first insertion of a key stays.
        for (const TokenRow& row : kTokenRows) {
            tokenText.emplace(row.symbol, row.text);
            reservedWords.emplace(row.text, row.symbol);
        }
        for (const auto& name : kTypeNames)
            typeNames.emplace(name[0], name[1]);
        for (int32_t symbol : {25, 32, 34, 35, 36})
            flags[symbol] |= 1u | 2u;
    }
};

const SymbolTables& Tables() {
    static const SymbolTables tables;
    return tables;
}

std::string_view IdentView(const char* ident) {
    size_t n = 0;
    while (n < static_cast<size_t>(kIdentLength) && ident[n] != ' ' && ident[n] != '\0')
        ++n;
    return {ident, n};
}

} // namespace

const std::string& TokenTextOf(int32_t symbol) {
    static const std::string none;
    const auto& map = Tables().tokenText;
    auto it = map.find(symbol);
    return it == map.end() ? none : it->second;
}

int32_t LookupSymbol(std::string_view text) {
    const auto& map = Tables().reservedWords;
    auto it = map.find(std::string(text));
    return it == map.end() ? NoSymbol : it->second;
}

int32_t LookupSymbolIdent(const char* ident) {
    return LookupSymbol(IdentView(ident));
}

bool IsTypeName(std::string_view text, std::string* canonical) {
    const auto& map = Tables().typeNames;
    auto it = map.find(std::string(text));
    if (it == map.end())
        return false;
    if (canonical != nullptr)
        *canonical = it->second;
    return true;
}

bool IsTypeNameIdent(const char* ident) {
    return IsTypeName(IdentView(ident));
}

bool IsReservedWord(std::string_view text) {
    return LookupSymbol(text) != NoSymbol || IsTypeName(text);
}

bool IsReservedWordIdent(const char* ident) {
    return IsReservedWord(IdentView(ident));
}

uint32_t GetSymbolFlags(int32_t symbol) {
    const auto& map = Tables().flags;
    auto it = map.find(symbol);
    return it == map.end() ? 0 : it->second;
}

bool IsWordOperator(std::string_view text) {
    return (GetSymbolFlags(LookupSymbol(text)) & 1u) != 0;
}

uint32_t SyntaxErrorMessageNumber(uint32_t code) {
    return code < std::size(kSyntaxErrorMessages) ? kSyntaxErrorMessages[code] : 0;
}
