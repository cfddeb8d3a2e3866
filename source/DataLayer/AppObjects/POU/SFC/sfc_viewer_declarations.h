#pragma once
// What the SFC viewer document carries besides the chart: the declaration lists of the owner POU type,
// the project's constants, and transition conditions as operator trees.

#include <cstdint>
#include <string>

class ObjInst;
class POUType;
class SourceCodeUnit;
class XMLTextWriter;

// "Variables", "CommunicationVariables", "Parameters", "GlobalVariables", "ExternalVariables" and
// "ExtensibleParameters", each written even when empty.
void WriteViewerDeclarations(XMLTextWriter& writer, const POUType& owner, bool withAttributes);

// The member's attribute keywords ("retain", "constant" ...); the declaration texts of the model
// register their keyword writer, without one the text is empty.
using MemberAttributeText = std::string (*)(const ObjInst& member);
void SetMemberAttributeText(MemberAttributeText text);

// What the viewer document needs of the project model, which registers it: the "ProjectConstant"
// elements of the project's constants, and the root module type of the application that holds a unit
// (null for a library).
class IViewerProjectServices {
public:
    virtual ~IViewerProjectServices() = default;
    virtual void WriteProjectConstants(XMLTextWriter& writer) = 0;
    virtual POUType* ApplicationRootType(SourceCodeUnit* unit) = 0;
};
void SetViewerProjectServices(IViewerProjectServices* services);
void WriteViewerProjectConstants(XMLTextWriter& writer);

// A compiled transition condition as the compiler hands it out: a tree of expression nodes.
class ExpressionNode {
public:
    static constexpr int32_t kVariable = 2;
    static constexpr int32_t kCall = 3;
    static constexpr int32_t kLiteral = 4;
    static constexpr int32_t kKeyword = 5;
    static constexpr int32_t kUnary = 6;
    static constexpr int32_t kBinary = 7;

    virtual ~ExpressionNode() = default;
    virtual int32_t Kind() const = 0;
    // Variable reference: its stored name; literal: its stored text; call: the function's name (empty
    // when the call names none).
    virtual std::string Text() const = 0;
    // Keyword literal code (0 true, 1 false, 2 on, 3 off), or the operator code of an operation.
    virtual int32_t Code() const = 0;
    // The operands: a call's arguments, a unary operation's one, a binary operation's left and right.
    virtual int32_t OperandCount() const = 0;
    virtual const ExpressionNode* Operand(int32_t index) const = 0;
};

// The name of an operator code; empty from 48 on.
const char* OperatorName(int32_t code);
// Appends the expression's operator tree, indented two blanks per depth; ok turns false for what
// cannot be written.
void WriteConditionExpression(std::string& out, const ExpressionNode* expression, int32_t parentOperator,
                              bool& ok, int32_t depth);
