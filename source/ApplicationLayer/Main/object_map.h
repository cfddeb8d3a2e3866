#pragma once
// The automation server's creatable classes, in the order of its object map: their identities and
// names. Each class answers IUnknown only until its own interfaces are built.

#include "source/ApplicationLayer/Main/exe_module.h"

inline constexpr CLSID CLSID_QuetavProjectAccess{
    0x69255D51, 0x32C6, 0x11D3, {0x9B, 0x13, 0x00, 0xC0, 0x4F, 0x91, 0x1F, 0x10}};
inline constexpr CLSID CLSID_EditorAccess{
    0x13C5D726, 0xDD51, 0x11D3, {0x83, 0xA3, 0x00, 0x90, 0x27, 0xA5, 0x06, 0xE3}};
inline constexpr CLSID CLSID_TavOpenIF{
    0x45902D56, 0xD537, 0x486C, {0x89, 0x1B, 0x81, 0x1C, 0xDA, 0x41, 0x0C, 0x77}};
inline constexpr CLSID CLSID_DiffReportGUICallbacks{
    0xD23879F4, 0x35CC, 0x4FAB, {0xA5, 0x70, 0xF1, 0x15, 0x7F, 0xE3, 0xD8, 0xD7}};
inline constexpr CLSID CLSID_TavSearchNavigation{
    0x001DD135, 0xF9A2, 0x4CB0, {0x82, 0xCB, 0xFD, 0x40, 0x79, 0xFA, 0x75, 0x44}};
inline constexpr CLSID CLSID_EvalReportCallbacks{
    0x5065C736, 0xADDA, 0x414D, {0x91, 0x1C, 0x9E, 0x31, 0x33, 0xE7, 0xAD, 0x7F}};
inline constexpr CLSID CLSID_AutotestTav{
    0xD2E9318E, 0xE7C2, 0x495A, {0x9A, 0x6D, 0x32, 0x03, 0xE8, 0x4D, 0x33, 0xBF}};
inline constexpr CLSID CLSID_HWUnitExternalConfiguration{
    0xE338105B, 0xA00A, 0x4DF8, {0xB2, 0xE9, 0x49, 0xF3, 0x0A, 0x73, 0xF6, 0x73}};
inline constexpr CLSID CLSID_HardwareLibrarySupport{
    0x4E1A0988, 0xF05E, 0x431C, {0x96, 0x0A, 0xC4, 0x55, 0xB5, 0xFA, 0x0F, 0xF6}};
inline constexpr CLSID CLSID_TavFileStorageSupport{
    0xA3AB60C2, 0xFAE4, 0x4ABD, {0xA9, 0x8B, 0x29, 0x6C, 0x7B, 0x11, 0xC8, 0xE4}};
inline constexpr CLSID CLSID_TavExternalGUISupport{
    0xE37D6A98, 0xD196, 0x4CF2, {0x93, 0xAB, 0x1E, 0xBF, 0x1A, 0x0C, 0xBF, 0xBB}};
inline constexpr CLSID CLSID_TAGUICallback{
    0x42FECF06, 0x60B9, 0x4DD0, {0x87, 0x9B, 0xB0, 0x5F, 0x30, 0xFD, 0x89, 0x4D}};
inline constexpr TypeLibraryIdentity kTavrinTypeLibrary{
    {0x69255D41, 0x32C6, 0x11D3, {0x9B, 0x13, 0x00, 0xC0, 0x4F, 0x91, 0x1F, 0x10}},
    2,
    0,
    "Tavrin 2.0 Type Library"};

// The object map: the classes above, ended by an entry with a null class identity.
constexpr int kAutomationClassCount = 12;
extern ObjectMapEntry AutomationClassObjects[kAutomationClassCount + 1];

// An object of one of the classes; Tag tells the classes apart.
template <typename Tag> class AutomationObject;
using CQuetavProjectAccess = AutomationObject<struct QuetavProjectAccessTag>;
using CEditorAccess = AutomationObject<struct EditorAccessTag>;
using CTavOpenIF = AutomationObject<struct TavOpenIFTag>;
using CDiffReportGUICallbacks = AutomationObject<struct DiffReportGUICallbacksTag>;
using CTavSearchNavigation = AutomationObject<struct TavSearchNavigationTag>;
using CEvalReportCallbacks = AutomationObject<struct EvalReportCallbacksTag>;
using CAutotestTav = AutomationObject<struct AutotestTavTag>;
using CHWUnitExternalConfiguration = AutomationObject<struct HWUnitExternalConfigurationTag>;
using CHardwareLibrarySupport = AutomationObject<struct HardwareLibrarySupportTag>;
using CTavFileStorageSupport = AutomationObject<struct TavFileStorageSupportTag>;
using CTavExternalGUISupport = AutomationObject<struct TavExternalGUISupportTag>;
using CTAGUICallback = AutomationObject<struct TAGUICallbackTag>;
