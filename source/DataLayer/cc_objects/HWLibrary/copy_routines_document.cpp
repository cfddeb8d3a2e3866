#include "source/DataLayer/cc_objects/HWLibrary/copy_routine_functions.h"

// The controller's own copy routines as the firmware build 6.1.80.16 lists them.
const std::string& BuiltInCopyRoutinesDocument() {
    static const std::string text = R"xml(<?xml version="1.0" encoding="utf-8"?>
<CopyFunctions BuildVersion="6.1.80.16" DownloadFormat="7470">
  <CopyFunction RoutineID="100" NbrOfParameters="3" Code="BOOLEANSIGIN" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="101" NbrOfParameters="2" Code="BOOLEANSIGINFAST" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="123" NbrOfParameters="4" Code="IOPSBOOLEANINSTATUS" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="130" NbrOfParameters="2" Code="BOOLEANSIGINBYTE" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="150" NbrOfParameters="5" Code="BOOLEANSIGINSTATUS" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="151" NbrOfParameters="4" Code="BOOLEANSIGINFASTSTATUS" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="152" NbrOfParameters="4" Code="BOOLEANSIGINBYTESTATUS" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="160" NbrOfParameters="2" Code="FFBOOLEANIN" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="170" NbrOfParameters="0" Code="SIMBOOLEANSIGIN" DataType="eHWBool_In"/>
  <CopyFunction RoutineID="180" NbrOfParameters="4" Code="BOOLEANSIGINSAFETYIO" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="181" NbrOfParameters="13" Code="BOOLEANSIGINREDUNDANTIO" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="182" NbrOfParameters="4" Code="BOOLEANSIGINANALOGSAFETYIO" DataType="eHWBool_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="200" NbrOfParameters="3" Code="BOOLEANSIGOUT" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="201" NbrOfParameters="2" Code="BOOLEANSIGOUTFAST" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="230" NbrOfParameters="2" Code="BOOLEANSIGOUTBYTE" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="251" NbrOfParameters="4" Code="BOOLEANSIGOUTFASTSTATUS" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="252" NbrOfParameters="4" Code="BOOLEANSIGOUTBYTESTATUS" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="260" NbrOfParameters="2" Code="FFBOOLEANOUT" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="270" NbrOfParameters="0" Code="SIMBOOLEANSIGOUT" DataType="eHWBool_Out"/>
  <CopyFunction RoutineID="280" NbrOfParameters="4" Code="BOOLEANSIGOUTSAFETYIO" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="281" NbrOfParameters="13" Code="BOOLEANSIGOUTREDUNDANTIO" DataType="eHWBool_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="300" NbrOfParameters="2" Code="INTEGSIGIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="301" NbrOfParameters="4" Code="BITSTOINTEGSIGIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="303" NbrOfParameters="2" Code="LONGSIGIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="304" NbrOfParameters="4" Code="BITSTOLONGSIGIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="306" NbrOfParameters="6" Code="BITSTOINTEGSIGINSTATUS" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="308" NbrOfParameters="4" Code="LONGSIGINSTATUS" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="310" NbrOfParameters="2" Code="INTEGERIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="311" NbrOfParameters="4" Code="BITSTOINTEGERIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="312" NbrOfParameters="4" Code="BITSTOLONGIN" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="323" NbrOfParameters="8" Code="IOPSINTEGERINSTATUS" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="370" NbrOfParameters="0" Code="SIMINTEGSIGIN" DataType="eHWInt_In"/>
  <CopyFunction RoutineID="381" NbrOfParameters="14" Code="INTEGSIGINREDUNDANTIO" DataType="eHWInt_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="400" NbrOfParameters="2" Code="INTEGSIGOUT" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="401" NbrOfParameters="4" Code="INTEGSIGTOBITSOUT" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="403" NbrOfParameters="2" Code="LONGSIGOUT" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="404" NbrOfParameters="4" Code="LONGSIGTOBITSOUT" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="406" NbrOfParameters="6" Code="INTEGSIGTOBITSOUTSTATUS" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="408" NbrOfParameters="4" Code="LONGSIGOUTSTATUS" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="410" NbrOfParameters="2" Code="INTEGEROUT" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="411" NbrOfParameters="4" Code="INTEGERTOBITSOUT" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="470" NbrOfParameters="0" Code="SIMINTEGSIGOUT" DataType="eHWInt_Out"/>
  <CopyFunction RoutineID="481" NbrOfParameters="14" Code="INTEGSIGOUTREDUNDANTIO" DataType="eHWInt_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="500" NbrOfParameters="2" Code="WORDSIGIN" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="501" NbrOfParameters="4" Code="BITSTOWORDSIGIN" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="503" NbrOfParameters="2" Code="WORDSIGINLONG" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="510" NbrOfParameters="13" Code="MULTBITSTOWORDSIGIN" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="511" NbrOfParameters="15" Code="MULTBITSTOWORDSIGINSTATUS" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="523" NbrOfParameters="6" Code="IOPSWORDSIGINSTATUS" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="530" NbrOfParameters="1" Code="BYTESIGIN" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="560" NbrOfParameters="2" Code="FFDWORDIN" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="570" NbrOfParameters="0" Code="SIMWORDSIGIN" DataType="eHWDword_In"/>
  <CopyFunction RoutineID="581" NbrOfParameters="12" Code="WORDSIGINREDUNDANTIO" DataType="eHWDword_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="600" NbrOfParameters="2" Code="WORDSIGOUT" DataType="eHWDword_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="601" NbrOfParameters="4" Code="WORDSIGTOBITSOUT" DataType="eHWDword_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="603" NbrOfParameters="2" Code="WORDSIGOUTLONG" DataType="eHWDword_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="630" NbrOfParameters="1" Code="BYTESIGOUT" DataType="eHWDword_Out">
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="660" NbrOfParameters="2" Code="FFDWORDOUT" DataType="eHWDword_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="670" NbrOfParameters="0" Code="SIMWORDSIGOUT" DataType="eHWDword_Out"/>
  <CopyFunction RoutineID="681" NbrOfParameters="12" Code="WORDSIGOUTREDUNDANTIO" DataType="eHWDword_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="700" NbrOfParameters="5" Code="ANALOGSIGIN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="701" NbrOfParameters="7" Code="ANALOGSIGSTATUS1IN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="703" NbrOfParameters="11" Code="ANALOGSIGSTATUS3IN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="705" NbrOfParameters="15" Code="ANALOGSIGSTATUS5IN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="710" NbrOfParameters="6" Code="IOPSANALOGSIGINSTATUS" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="720" NbrOfParameters="2" Code="REALIN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="721" NbrOfParameters="3" Code="BITSTOREALIN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="722" NbrOfParameters="4" Code="REALINSTATUS" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="723" NbrOfParameters="4" Code="IOPSFLOATINSTATUS" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="770" NbrOfParameters="0" Code="SIMREALIN" DataType="eHWReal_In"/>
  <CopyFunction RoutineID="780" NbrOfParameters="4" Code="ANALOGSIGINSAFETYIO" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="781" NbrOfParameters="14" Code="ANALOGSIGINREDUNDANTIO" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="782" NbrOfParameters="12" Code="FREQUENCYINREDUNDANTIO" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="790" NbrOfParameters="2" Code="FREQUENCYIN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="791" NbrOfParameters="2" Code="PBFREQUENCYIN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="792" NbrOfParameters="3" Code="FFREALIN" DataType="eHWReal_In">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="800" NbrOfParameters="4" Code="ANALOGSIGOUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="801" NbrOfParameters="6" Code="ANALOGSIGSTATUS1OUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="803" NbrOfParameters="10" Code="ANALOGSIGSTATUS3OUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="820" NbrOfParameters="2" Code="REALOUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="821" NbrOfParameters="3" Code="BITSTOREALOUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="822" NbrOfParameters="4" Code="REALOUTSTATUS" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="870" NbrOfParameters="0" Code="SIMREALOUT" DataType="eHWReal_Out"/>
  <CopyFunction RoutineID="881" NbrOfParameters="13" Code="ANALOGSIGOUTREDUNDANTIO" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eMaskType"/>
  </CopyFunction>
  <CopyFunction RoutineID="890" NbrOfParameters="4" Code="RAOA4ANALOGSIGOUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eChannelRangeRef"/>
    <ParameterType Value="eValueType"/>
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="892" NbrOfParameters="3" Code="FFREALOUT" DataType="eHWReal_Out">
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueRef"/>
    <ParameterType Value="eValueType"/>
  </CopyFunction>
  <CopyFunction RoutineID="900" NbrOfParameters="1" Code="STATUSIN" DataType="eHWStatus_In">
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
  <CopyFunction RoutineID="970" NbrOfParameters="1" Code="SIMSTATUSIN" DataType="eHWStatus_In">
    <ParameterType Value="eValueRef"/>
  </CopyFunction>
</CopyFunctions>
)xml";
    return text;
}
