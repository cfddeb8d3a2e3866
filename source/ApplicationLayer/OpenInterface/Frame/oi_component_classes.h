#pragma once
// The component classes of the open interface. Each names the kind of object its operations work on;
// the operation's wrapper picks the class, and the workers of later families are its members. The
// type and instance classes derive through OIObjType, which also holds the readers of the elements
// that types share; the project and libraries through OIProjectConstantFOU.

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

class OIObjType : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIProjectConstantFOU : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIProject : public OIProjectConstantFOU {
public:
    using OIProjectConstantFOU::OIProjectConstantFOU;
};

class OILibrary : public OIProjectConstantFOU {
public:
    using OIProjectConstantFOU::OIProjectConstantFOU;
};

class OIApplication : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIDataType : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIFunctionBlockType : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIControlModuleType : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIControlModule : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OISingleControlModule : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIDiagram : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIReusableDiagramType : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIProgram : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIFunctionType : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OITaskConnection : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OICMConnection : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIProjectTree : public OIObjType {
public:
    using OIObjType::OIObjType;
};

class OIInstanceSpecificInitVals : public OIObjType {
public:
    using OIObjType::OIObjType;
};

// The components of operations on one member carry the name the operation gives it and, for
// members that have a type of their own, the name of that type.
class OINamedMember : public OIObjType {
public:
    using OIObjType::OIObjType;
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

private:
    CString m_name;
};

class OITypedMember : public OINamedMember {
public:
    using OINamedMember::OINamedMember;
    const CString& GetTypeName() const { return m_typeName; }
    void SetTypeName(const CString& name) { m_typeName = name; }

private:
    CString m_typeName;
};

class OICodeBlock : public OINamedMember {
public:
    using OINamedMember::OINamedMember;
};

class OISignal : public OINamedMember {
public:
    using OINamedMember::OINamedMember;
};

class OIDiagramInstance : public OITypedMember {
public:
    using OITypedMember::OITypedMember;
};

class OIFunctionBlock : public OITypedMember {
public:
    using OITypedMember::OITypedMember;
};

class OIParameter : public OITypedMember {
public:
    using OITypedMember::OITypedMember;
};

class OIVariable : public OITypedMember {
public:
    using OITypedMember::OITypedMember;
};

class OIFolder : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIHWLibrary : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIController : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIAccessVariables : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OITask : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIConnectedApplications : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIConnectedHWLibraries : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIModeChange : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OISettings : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIHWType : public OIComponent {
public:
    using OIComponent::OIComponent;
};

class OIHardwareUnit : public OIComponent {
public:
    using OIComponent::OIComponent;
};
