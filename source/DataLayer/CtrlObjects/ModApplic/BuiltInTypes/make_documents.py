#!/usr/bin/env python3
"""Writes the built-in "DataType" documents of the system library (documents/*.xml), each with its
CheckSum, from the table below. Run it after changing the table; the documents are checked in."""

import os
import uuid

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "documents")
NAMESPACE = uuid.UUID("5b0c2a1e-7d43-4f5e-9a61-0c3b8e2d4f17")  # fixed: every installation shares the ids

BUILT_IN_GUIDS = {
    "bool": "fcc571cc-3a50-4ec6-9241-0726a148299b",
    "word": "8061d655-bc22-484e-ade6-85ed4be9c605",
    "dword": "4211fe12-bfb8-4d1e-bb5a-c815e8f1b103",
    "dint": "d59be854-1395-4e4f-9cf6-6a4ba4ccdc98",
    "real": "d8f54d4b-661f-407a-ace8-721d1581061b",
    "string": "49d3a1c9-a834-46c6-9f71-88a69e045a5d",
    "tobject": "d07ca5b9-7c97-4b0c-abcf-699a0d8aa2d6",
    "time": "20e24ed4-5954-4aa1-9a01-10874693f4a4",
    "date_and_time": "2ea20529-63c4-4df0-a3ac-9eff5971977a",
}


def type_guid(name):
    return str(uuid.uuid5(NAMESPACE, name))


def comps(names, type_, init="", attr=""):
    return [(n, type_, init, attr) for n in names]


def bits(prefix, count, type_, init="", attr=""):
    return comps(["%s%d" % (prefix, i) for i in range(count)], type_, init, attr)


def io(value_type, status):
    return [("Value", value_type, "", "retain displayvalue"), ("IOValue", value_type, "", "retain"),
            ("Forced", "bool", "", "retain"), ("Status", "dword", status, "retain")]


STEP = [("X", "bool", "False", "readonly"), ("Transit", "bool", "False", "nouseraccess"),
        ("DisableActions", "bool", "False", "")]
INIT_STEP = [("X", "bool", "True", "readonly"), ("Transit", "bool", "True", "nouseraccess"),
             ("DisableActions", "bool", "False", "")]
CODEBLOCK = ([("Reset", "bool", "False", ""), ("ShutDown", "bool", "False", "nouseraccess")]
             + comps(["Hold", "DisableActions", "Check"], "bool", "False")
             + [("StepTimedOut", "bool", "False", "readonly"), ("MaxStepTime", "time", "TIME#0s", "")])

# (name, protected, hidden, scope, components, description)
TYPES = [
    ("AsyncOperation", 0, 1, "public", [("Operation", "tObject", "", ""), ("Status", "dint", "1", "")],
     "State of an asynchronous operation."),
    ("Boolean16", 0, 0, "public", bits("B", 16, "bool", attr="retain"), "Sixteen boolean values."),
    ("Boolean32", 0, 0, "public", bits("B", 32, "bool", attr="retain"), "Thirty-two boolean values."),
    ("Boolean8", 0, 0, "public", bits("B", 8, "bool", attr="retain"), "Eight boolean values."),
    ("BoolIO", 0, 0, "public", io("bool", "16#00C0"), "A boolean I/O value with its status."),
    ("DintIO", 0, 0, "public", io("dint", "16#00C0"), "An integer I/O value with its status."),
    ("CalendarStruct", 0, 0, "public",
     comps(["Year", "Month", "Day", "Hour", "Minute", "Second", "MilliSecond", "WeekDayNo", "WeekNo"], "dint", "0")
     + [("IsLeapYear", "bool", "False", "")], "A calendar date and time split into its parts."),
    ("CodeblockAttributes", 0, 1, "public",
     CODEBLOCK + comps(["Pausing", "Paused", "Complete", "Connected"], "bool", "False", "nosort"),
     "Attributes of a code block."),
    ("DwordIO", 0, 0, "public", io("dword", "16#00C0"), "A double word I/O value with its status."),
    ("hr_date_and_time", 0, 1, "public",
     [("Seconds", "dint", "315446400", "retain")]
     + comps(["NanoSeconds", "LeapSecondOccurred", "LeapSecondPending"], "dint", "0", "retain")
     + [("TimeQuality", "dint", "1", "retain")], "A calendar time of high resolution."),
    ("hr_time", 0, 1, "public",
     [("Seconds", "dint", "0", "retain"), ("NanoSeconds", "dint", "0", "retain"),
      ("Negative", "bool", "false", "retain")], "A duration of high resolution."),
    ("HwStatus", 0, 0, "public",
     [("HwState", "dint", "", "retain"), ("HwStateChangeTime", "date_and_time", "", "retain")]
     + comps(["ErrorsAndWarnings", "ExtendedStatus", "LatchedErrorsAndWarnings", "LatchedExtendedStatus"],
             "dword", "", "retain"), "The status of a hardware unit."),
    ("InitStepStatus", 0, 1, "public", INIT_STEP, "Status of an initial step."),
    ("InitVariableType", 0, 1, "public",
     [("BoolDefault", "bool", "False", ""), ("DintDefault", "dint", "0", ""), ("RealDefault", "real", "0.0", ""),
      ("StringDefault", "string", "''", ""), ("WordDefault", "word", "0", ""),
      ("TimeDefault", "time", "TIME#0s", "")], "Default values of the elementary types."),
    ("LockData", 1, 1, "private",
     [("IdentifierProg", "dint", "", ""), ("ZeroInteger", "dint", "0", ""), ("Status", "dint", "", "")],
     "Data of a lock."),
    ("LoopExitStatus", 0, 1, "public", comps(["blockLoopExit", "forceLoopExit"], "bool", "False"),
     "Control of a loop exit."),
    ("MemoryInfoStruct", 0, 1, "public", comps(["Total", "Free"], "dint", "0"), "Memory figures."),
    ("ObjectInfoRec", 0, 1, "public",
     [("ObjectType", "dint", "-1", ""), ("Cyclic", "bool", "False", "")]
     + comps(["ExecutionTime", "RequestedCycleTime", "ActualCycleTime"], "dint", "-1"),
     "Information about a runtime object."),
    ("PowerfailureInfo", 1, 1, "public",
     [("ActualTime", "time", "TIME#0s", ""), ("NumberOfPowerFailures", "dint", "0", "")],
     "Information about power failures."),
    ("PrinterSetupType", 0, 1, "public",
     [("ChannelIdent", "String", "", ""), ("BaudRate", "dint", "9600", ""), ("DataBits", "dint", "8", ""),
      ("StopBits", "dint", "1", "")] + comps(["Parity", "HandShake"], "dint", "0"), "Settings of a printer."),
    ("ProgramSizeInfoRec", 0, 1, "public",
     comps(["IntermediateCodeSize", "ModCodeSize", "MachineCodeSize", "MemorySize"], "dint", "0"),
     "Sizes of a program."),
    ("RandomGenerator", 1, 0, "public", comps(["SeedPart1", "SeedPart2"], "dint", "0", "retain"),
     "State of a random generator."),
    ("RealIO", 0, 0, "public", io("real", "16#C0") + [("Parameters", "SignalPar", "", "")],
     "A real I/O value with its status and signal parameters."),
    ("RemoveGreedyInitStepStatus", 1, 1, "private", [("X", "bool", "True", ""), ("transit", "bool", "True", "")],
     "Kept for old projects."),
    ("RemoveGreedyStepStatus", 1, 1, "private", [("X", "bool", "False", ""), ("transit", "bool", "False", "")],
     "Kept for old projects."),
    ("RemoveGTimerInitStepStatus", 1, 1, "private",
     [("X", "bool", "True", ""), ("transit", "bool", "True", ""), ("T", "time", "TIME#0ms", "")],
     "Kept for old projects."),
    ("RemoveGTimerStepStatus", 1, 1, "private",
     [("X", "bool", "False", ""), ("transit", "bool", "False", ""), ("T", "time", "TIME#0ms", "")],
     "Kept for old projects."),
    ("RemoveJChannelType", 1, 1, "private", [("Object", "tObject", "", ""), ("Status", "dint", "1", "")],
     "Kept for old projects."),
    ("RemoveJournalAttributes", 1, 1, "private", comps(["deletable", "overwrite", "autonewentry"], "bool"),
     "Kept for old projects."),
    ("RemoveJournalInfo", 1, 1, "private",
     [("JournalName", "String", "", ""), ("JournalSize", "dint", "", "")]
     + comps(["TimeOfLastSecure", "TimeOfLastWrite", "TimeOfFirstWrite"], "date_and_time")
     + [("NoOfEntries", "dint", "", "")], "Kept for old projects."),
    ("RemoveVarGroup", 1, 1, "private",
     [("GroupRef", "tObject", "", "")] + comps(["RemoteError", "GroupIsDefined"], "bool"),
     "Kept for old projects."),
    ("ScanGroupInfo", 0, 1, "public",
     comps(["ScanGroupName", "ProgramName", "System"], "String") + [("Synchronized", "bool", "", "")]
     + comps(["Priority", "CycleTime", "Phase"], "dint") + [("Cyclic", "bool", "", ""),
                                                             ("ScanGroupNr", "dint", "", ""),
                                                             ("InThisProgram", "bool", "", "")],
     "Information about a task."),
    ("SchedulerEvent", 1, 1, "private", comps(["ScheduleTime", "SchedulerObjectNr"], "dint"),
     "An event of the scheduler."),
    ("SchedulerObjectInfo", 1, 1, "private",
     comps(["ActualCycleTime", "MaxCycleTime", "ActualExecutionTime", "MaxExecutionTime"], "dint")
     + [("CycleTimeCorrected", "bool", "", "")], "Figures of a scheduled object."),
    ("SchedulerSystemInfo", 1, 1, "private", comps(["SystemLoad", "TotalSystemLoad"], "dint"),
     "Load of the scheduler."),
    ("SepoVarType", 1, 1, "private", comps(["ModuleInstance", "VarOffset"], "dint"), "A variable position."),
    ("SeqListAttributes", 0, 1, "public", CODEBLOCK, "Attributes of a sequence."),
    ("SignalPar", 0, 0, "public",
     [("Max", "real", "100.0", "retain"), ("Min", "real", "0.0", "retain"), ("Inverted", "bool", "", "retain"),
      ("Fraction", "dint", "1", "retain"), ("Unit", "string[10]", "''", "retain")],
     "Parameters of a signal."),
    ("StepStatus", 0, 1, "public", STEP, "Status of a step."),
    ("Timer", 1, 0, "public",
     comps(["Running", "Holding"], "bool", "", "retain") + comps(["High", "Low"], "dint", "", "retain"),
     "State of a timer."),
    ("TimerInitStepStatus", 0, 1, "public", INIT_STEP + [("T", "time", "TIME#0ms", "readonly")],
     "Status of a timed initial step."),
    ("TimerStepStatus", 0, 1, "public", STEP + [("T", "time", "TIME#0ms", "readonly")],
     "Status of a timed step."),
    ("TimeStruct", 0, 1, "public", comps(["Days", "Hours", "Minutes", "Seconds", "MilliSeconds"], "dint", "0"),
     "A duration split into its parts."),
    ("TimeZoneInfo", 0, 0, "public",
     [("TimeZoneDiff", "dint", "", "retain"), ("StandardName", "string[32]", "", "retain"),
      ("StandardDT", "CalendarStruct", "", ""), ("StandardDiff", "dint", "", "retain"),
      ("DaylightName", "string[32]", "", "retain"), ("DaylightDT", "CalendarStruct", "", ""),
      ("DaylightDiff", "dint", "", "retain")], "Information about a time zone."),
    ("TransitionStatus", 0, 1, "public", comps(["Block", "Force", "ForceBack"], "bool", "False"),
     "Status of a transition."),
    ("ByteStruct", 0, 1, "public", bits("B", 16, "dint", "0", "retain"), "Sixteen byte values."),
    ("TREVOMessage", 0, 1, "public", [("MessageObject", "tObject", "", "retain"), ("Status", "dint", "1", "retain")],
     "A message object."),
    ("EthernetStatus", 1, 1, "private",
     comps(["SentPackages", "LostSentPackages", "ReceivedPackages", "LostReceivedPackages"], "dint"),
     "Figures of a network port."),
    ("SMSystemInfo", 1, 1, "private", comps(["SystemLoad", "TotalSystemLoad", "SMType"], "dint", "0"),
     "Load of the safety module."),
    ("SMMemoryInfo", 1, 1, "private", comps(["MemorySize", "MemoryInUse", "MemoryMaxUsed"], "dint", "0"),
     "Memory figures of the safety module."),
]

TABLE = [t[0] for t in TYPES]


def crc(data):
    table = []
    for i in range(256):
        v = i << 8
        for _ in range(8):
            v = ((v << 1) ^ 0x1021) if v & 0x8000 else (v << 1)
        table.append(v & 0xFFFF)
    value = 0xFFFF
    for b in data:
        value = table[value >> 8] ^ ((value << 8) & 0xFFFF) ^ b
    return value


assert crc(b"abc") == 53880 and crc(b"123456789") == 42653


def escape(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;").replace(">", "&gt;")


def component_guid(type_):
    base = type_.split("[")[0]
    if base.lower() in BUILT_IN_GUIDS:
        return BUILT_IN_GUIDS[base.lower()]
    assert base in TABLE, base
    return type_guid(base)


def document(index, name, protected, hidden, scope, components, description):
    code_page = ' CodePage="1252"' if index < 10 else ""
    seconds = 8034 + index * 97  # a fixed internal change time per type
    change = "1979-12-31-%02d:%02d:%02d.%03d" % (seconds // 3600 % 24, seconds // 60 % 60, seconds % 60,
                                                 (index * 37) % 1000)
    lines = ['<?xml version="1.0" encoding="UTF-16"?>',
             '<DataType xmlns="TavSourceCodeSchema3_0" Name="%s" Protected="%d" Hidden="%d" Scope="%s" '
             'Guid="%s" InternalChangeTime="%s" BuildVersion="6.1.1000.69" SaveDate="2003-11-03-15:03:15.416"%s>'
             % (name, protected, hidden, scope, type_guid(name), change, code_page),
             "  <Components>"]
    for cname, ctype, init, attr in components:
        access = ' AccessLevel="Read Only"' if name == "SignalPar" else ""
        lines.append('    <Component Name="%s" Type="%s" TypeGuid="%s" Attribute="%s" InitialValue="%s" '
                     'ReadPermission="" WritePermission="" AuthenticationLevel="0"%s/>'
                     % (cname, ctype, component_guid(ctype), attr, escape(init), access))
    lines.append("  </Components>")
    lines.append("  <Description>%s</Description>" % escape(description))
    head = ("\r\n".join(lines) + "\r\n  <CheckSum").encode("cp1252")
    return head + (' Value="%d"/>\r\n</DataType>\r\n' % crc(head)).encode("cp1252")


def main():
    assert len(TYPES) == 50
    os.makedirs(OUT, exist_ok=True)
    for index, row in enumerate(TYPES):
        path = os.path.join(OUT, "%d_%s.xml" % (800 + index, row[0]))
        with open(path, "wb") as f:
            f.write(document(index, *row))


if __name__ == "__main__":
    main()
