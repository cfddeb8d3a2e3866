#include "source/DataLayer/AppObjects/POU/Paths/graphic_reference.h"

#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/compiler_data_operations.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Operations/object_operations.h"
#include "source/DataLayer/AppObjects/POU/Operations/operation_services.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Types/member_lookups.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

constexpr size_t kMarkedCopyLimit = 100;

bool gCopyOption = false;
std::string gMarkedCopy;
GraphicWalkContext gLastWalk;

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The identifier at the position (plain names only); empty when there is none.
std::string IdentAt(const std::string& text, size_t position) {
    size_t end = position;
    while (end < text.size() && IsIdentChar(text[end]))
        ++end;
    return text.substr(position, end - position);
}

POUType* POUTypeOf(ObjType* type) {
    return type != nullptr && type->IsPOUType() ? static_cast<POUType*>(type) : nullptr;
}

uint16_t OffsetOf(ObjInst* instance) {
    return instance != nullptr && instance->IsPOUInst() ? GetPOUOffset(static_cast<POUInst*>(instance)) : 0;
}

uint16_t SubtreeSize(ObjInst* instance) {
    POUType* type = POUTypeOf(instance->GetType());
    return type != nullptr ? static_cast<POUTypeCompilerData*>(type->GetCompilerData())->subtreeSize : 0;
}

ObjInst* FirstSubInstance(ObjType* type) {
    POUType* pou = POUTypeOf(type);
    if (pou == nullptr)
        return nullptr;
    for (void* first : {static_cast<void*>(pou->FirstCMInst()), static_cast<void*>(pou->FirstFBInst()),
                        static_cast<void*>(pou->FirstProgram()), static_cast<void*>(pou->FirstDiagramInst())})
        if (first != nullptr)
            return static_cast<ObjInst*>(first);
    return nullptr;
}

ObjInst* FindNamedIn(void* first, const char* ident) {
    for (void* e = first; e != nullptr; e = SuccElem(e))
        if (IdentsEqual(static_cast<ObjInst*>(e)->OwnIdent(), ident, false))
            return static_cast<ObjInst*>(e);
    return nullptr;
}

// The sibling of that name: the holder's control-module instances, the instances after the current one
// in its own list, then the holder's function-block instances, programs and diagram instances.
ObjInst* FindSibling(ObjInst* current, const char* ident) {
    POUType* holder = POUTypeOf(current->GetHoldingType());
    if (holder == nullptr)
        return nullptr;
    if (ObjInst* hit = FindNamedIn(holder->FirstCMInst(), ident))
        return hit;
    if (InList(current))
        if (ObjInst* hit = FindNamedIn(SuccElem(current), ident))
            return hit;
    for (void* first : {static_cast<void*>(holder->FirstFBInst()), static_cast<void*>(holder->FirstProgram()),
                        static_cast<void*>(holder->FirstDiagramInst())})
        if (ObjInst* hit = FindNamedIn(first, ident))
            return hit;
    return nullptr;
}

// The walk over the reference's text; the marked copy moves along when marking is on.
class ReferenceWalk {
public:
    ReferenceWalk(const char* text, GraphicWalkContext& context, bool marking)
        : text_(text != nullptr ? text : ""), context_(context), marking_(marking) {
        if (marking_)
            gMarkedCopy = text_.substr(0, kMarkedCopyLimit);
        offsetOn_ = OnlineHandleServices().IsOnline();
    }

    bool Run();
    size_t Position() const { return position_; }
    size_t MarkedPosition() const { return position_ + shift_; }

private:
    bool AtChar(char c) const { return position_ < text_.size() && text_[position_] == c; }
    void ReadApplicationPrefix();
    bool ClimbStack();
    bool ClimbThroughInstanceTree();
    bool Visit(ObjInst* instance, int32_t remaining, std::vector<ObjInst*>& path);
    void ClimbBack(const std::vector<ObjInst*>& path);
    bool Walk();
    bool DownStep();
    bool SearchStep();
    bool NameStep();

    std::string text_;
    GraphicWalkContext& context_;
    bool marking_;
    bool offsetOn_ = false;
    bool hit_ = false;
    size_t position_ = 0;
    size_t shift_ = 0;
};

void ReferenceWalk::ReadApplicationPrefix() {
    IModelUnitContext* units = ModelUnitContext();
    const size_t colon = text_.find(':');
    if (colon != std::string::npos && colon > 0 && IdentAt(text_, 0).size() == colon && units != nullptr) {
        SourceCodeUnit* application = units->FindUnitByName(text_.substr(0, colon).c_str());
        context_.application =
            application != nullptr && units->IsApplication(application) ? application : nullptr;
        context_.start =
            context_.application != nullptr ? units->GetRootModule(context_.application) : nullptr;
        position_ = colon + 1;
        if (context_.current == nullptr)
            context_.current = context_.start;
        return;
    }
    SourceCodeUnit* active = units != nullptr ? units->GetActiveProgramUnit() : nullptr;
    if (active != nullptr && units->IsApplication(active)) {
        context_.application = active;
        context_.start = units->GetRootModule(active);
    }
}

// Each "-" takes the next module instance below the current one on the stack of instances under
// operation; false when the stack runs out first.
bool ReferenceWalk::ClimbStack() {
    int32_t index = 0;
    for (int32_t i = 0; i < InstanceStackDepth(); ++i)
        if (InstanceStackAt(i) == context_.current) {
            index = i + 1;
            break;
        }
    while (AtChar('-')) {
        ObjInst* next = nullptr;
        while (index < InstanceStackDepth() && next == nullptr) {
            ObjInst* candidate = InstanceStackAt(index++);
            if (candidate != nullptr && candidate->IsModInst())
                next = candidate;
        }
        if (next == nullptr)
            return false;
        if (offsetOn_)
            context_.pouOffset = static_cast<uint16_t>(context_.pouOffset - OffsetOf(context_.current));
        context_.current = next;
        ++position_;
    }
    return true;
}

void ReferenceWalk::ClimbBack(const std::vector<ObjInst*>& path) {
    size_t level = path.size() - 1;
    while (AtChar('-') && level > 0) {
        if (offsetOn_)
            context_.pouOffset = static_cast<uint16_t>(context_.pouOffset - OffsetOf(path[level]));
        --level;
        context_.current = path[level];
        ++position_;
    }
}

bool ReferenceWalk::Visit(ObjInst* instance, int32_t remaining, std::vector<ObjInst*>& path) {
    POUType* type = POUTypeOf(instance->GetType());
    if (type == nullptr)
        return false;
    path.push_back(instance);
    const auto listsOnline = {
        static_cast<void*>(type->FirstProgram()), static_cast<void*>(type->FirstFBInst()),
        static_cast<void*>(type->FirstCMInst()), static_cast<void*>(type->FirstDiagramInst())};
    const auto listsOffline = {
        static_cast<void*>(type->FirstProgram()), static_cast<void*>(type->FirstCMInst()),
        static_cast<void*>(type->FirstFBInst()), static_cast<void*>(type->FirstDiagramInst())};
    if (offsetOn_) {
        const int32_t own = OffsetOf(instance);
        if (remaining > own) {
            const int32_t carried = remaining - own;
            for (void* first : listsOnline)
                for (void* e = first; e != nullptr && !hit_; e = SuccElem(e)) {
                    auto* sub = static_cast<ObjInst*>(e);
                    if (OffsetOf(sub) + SubtreeSize(sub) > carried)
                        Visit(sub, carried, path);
                }
        } else if (context_.current == nullptr || context_.current == instance) {
            hit_ = true;
            context_.current = instance;
            ClimbBack(path);
        } else {
            for (void* e = type->FirstCMInst(); e != nullptr && !hit_; e = SuccElem(e)) {
                auto* sub = static_cast<ObjInst*>(e);
                if (sub->GetType() != nullptr && POUTypeOf(sub->GetType())->IsNonInstantiable())
                    Visit(sub, 0, path);
            }
        }
    } else if (context_.current == instance) {
        hit_ = true;
        ClimbBack(path);
    } else {
        for (void* first : listsOffline)
            for (void* e = first; e != nullptr && !hit_; e = SuccElem(e))
                Visit(static_cast<ObjInst*>(e), remaining, path);
    }
    path.pop_back();
    return hit_;
}

bool ReferenceWalk::ClimbThroughInstanceTree() {
    ObjInst* root = nullptr;
    int32_t remaining = 0;
    if (offsetOn_) {
        root = context_.start;
        remaining = context_.pouOffset;
    } else {
        IModelUnitContext* units = ModelUnitContext();
        SourceCodeUnit* active = units != nullptr ? units->GetActiveProgramUnit() : nullptr;
        root = active != nullptr && units->IsApplication(active) ? units->GetRootModule(active) : nullptr;
    }
    if (root == nullptr)
        return false;
    hit_ = false;
    std::vector<ObjInst*> path;
    return Visit(root, remaining, path);
}

bool ReferenceWalk::DownStep() {
    ObjInst* next =
        FirstSubInstance(context_.current != nullptr ? context_.current->GetType() : context_.startType);
    if (next == nullptr)
        return false;
    context_.current = next;
    ++position_;
    if (offsetOn_)
        context_.pouOffset = static_cast<uint16_t>(context_.pouOffset + OffsetOf(next));
    return true;
}

bool ReferenceWalk::SearchStep() {
    const std::string name = IdentAt(text_, position_ + 1);
    if (name.empty() || context_.current == nullptr)
        return false;
    char ident[kIdentLength];
    TextToIdent(ident, name.c_str());
    ObjInst* hit = FindInstanceByIdentity(context_.current->GetType(), ident, nullptr);
    if (hit == nullptr)
        return false;
    if (marking_ && MarkedPosition() < gMarkedCopy.size()) {
        gMarkedCopy[MarkedPosition()] = '(';
        const size_t after = MarkedPosition() + 1 + name.size();
        if (after <= gMarkedCopy.size()) {
            gMarkedCopy.insert(after, ")");
            ++shift_;
        }
    }
    context_.current = hit;
    position_ += 1 + name.size();
    return true;
}

bool ReferenceWalk::NameStep() {
    if (context_.current != nullptr && context_.current->GetHoldingType() == nullptr) {
        if (position_ == 0 || text_[position_ - 1] != ':')
            return false;
        ObjInst* child = FirstSubInstance(context_.current->GetType());
        if (child == nullptr)
            return false;
        if (offsetOn_)
            context_.pouOffset = static_cast<uint16_t>(context_.pouOffset + OffsetOf(child));
        context_.current = child;
    }
    const std::string name = IdentAt(text_, position_);
    if (name.empty() || context_.current == nullptr)
        return false;
    char ident[kIdentLength];
    TextToIdent(ident, name.c_str());
    ObjInst* sibling = FindSibling(context_.current, ident);
    if (sibling == nullptr)
        return false;
    if (offsetOn_)
        context_.pouOffset =
            static_cast<uint16_t>(context_.pouOffset + OffsetOf(sibling) - OffsetOf(context_.current));
    context_.current = sibling;
    position_ += name.size();
    return true;
}

bool ReferenceWalk::Walk() {
    while (position_ < text_.size()) {
        const char c = text_[position_];
        bool ok = false;
        if (c == '+' || c == '.')
            ok = DownStep();
        else if (c == '*')
            ok = SearchStep();
        else
            ok = NameStep();
        if (!ok || context_.current == nullptr || context_.current->GetType() == nullptr)
            return false;
    }
    return context_.current != nullptr && context_.current->IsModInst();
}

bool ReferenceWalk::Run() {
    ReadApplicationPrefix();
    if (AtChar('0')) {
        if (context_.start == nullptr)
            return false;
        context_.current = context_.start;
        ++position_;
        return Walk();
    }
    if ((AtChar('+') || AtChar('.')) && position_ + 1 < text_.size() && text_[position_ + 1] == '-')
        ++position_;
    if (context_.current != nullptr) {
        if (AtChar('-') && !ClimbStack() && !ClimbThroughInstanceTree())
            return false;
    } else if (context_.startType == nullptr) {
        if (!ClimbThroughInstanceTree())
            return false;
    }
    if (AtChar('-'))
        return false;
    return Walk();
}

} // namespace

const char* ResolveGraphicReference(const char* text, GraphicWalkContext& context, bool& found) {
    const bool marking = gCopyOption;
    gCopyOption = false;
    static std::string rest;
    ReferenceWalk walk(text, context, marking);
    found = walk.Run();
    gLastWalk = context;
    if (marking) {
        rest = walk.MarkedPosition() < gMarkedCopy.size() ? gMarkedCopy.substr(walk.MarkedPosition()) : "";
        return rest.c_str();
    }
    const size_t length = text != nullptr ? std::char_traits<char>::length(text) : 0;
    return text != nullptr ? text + (walk.Position() < length ? walk.Position() : length) : "";
}

void GetWalkContext(ObjInst** start, ObjInst** current, uint16_t* pouOffset, ObjType** startType) {
    *start = gLastWalk.start;
    *current = gLastWalk.current;
    *pouOffset = gLastWalk.pouOffset;
    *startType = gLastWalk.startType;
}

void SetReferenceCopyOption() {
    gCopyOption = true;
}

const char* GetMarkedReference() {
    return gMarkedCopy.c_str();
}
