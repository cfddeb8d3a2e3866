#pragma once
// Tests only: a hardware tree of the test's own and a hardware and task translation that records
// which unit documents are written and read, for the engine's hardware operations.

#include "runtime/base/hw_address.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_properties.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/task_services_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Facades/ihw_unit_visitor.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace engine_testing {

// A hardware unit of a tree the test builds: its controller, parent, children and address are the
// test's.
class TreeUnit final : public ::CCO_HWUnit {
public:
    TreeUnit(const char* name, ControlSystem* controller, TreeUnit* parent, const char* address = "")
        : tag(name), address(address), controller_(controller), parent_(parent) {
        if (parent != nullptr)
            parent->children_.push_back(this);
    }
    ControlSystem* GetControlSystem() override { return controller_; }
    uint32_t GetParentUnit(IHWUnit** parent) override {
        *parent = parent_;
        return 0;
    }
    uint32_t GetNumberOfChildUnits() override { return static_cast<uint32_t>(children_.size()); }
    IHWUnit* GetChildUnitAtIndex(uint32_t index) override { return children_.at(index); }
    bool IsTopHWUnit() override { return parent_ == nullptr; }
    CHWAddress& GetHWAddress(CHWAddress& result) override {
        result.SetFromString(address);
        return result;
    }
    bool Accept(CC_Objects::IHWUnitVisitor& visitor) override {
        if (visitor.Visit(this))
            for (TreeUnit* child : children_)
                if (!child->Accept(visitor))
                    break;
        return visitor.IsOk(this);
    }
    // As the model's move does: under the new parent, at the new address.
    void MoveUnder(TreeUnit* parent, const char* newAddress) {
        if (parent_ != nullptr)
            parent_->children_.erase(std::find(parent_->children_.begin(), parent_->children_.end(), this));
        parent_ = parent;
        if (parent != nullptr)
            parent->children_.push_back(this);
        address = newAddress;
    }
    std::string tag;
    std::string address;

private:
    ControlSystem* controller_;
    TreeUnit* parent_;
    std::vector<TreeUnit*> children_;
};

// The hardware and task translation: records which unit documents are written, in order, and stores
// a small document for each.
class RecordedBodies final : public TavSourceCodeStorage::WriteModelServices,
                             public TavSourceCodeStorage::RefreshModelServicesStandIn,
                             public OneTaskServices {
public:
    RecordedBodies() {
        TavSourceCodeStorage::SetWriteModelServices(this);
        TavSourceCodeStorage::SetRefreshModelServices(this);
        SetControllerTaskServices(this);
    }
    ~RecordedBodies() override {
        TavSourceCodeStorage::SetWriteModelServices(nullptr);
        TavSourceCodeStorage::SetRefreshModelServices(nullptr);
        SetControllerTaskServices(nullptr);
    }
    HRESULT GetHardwareUnit(CCO_HWUnit& unit, ControlSystem&,
                            const TavSourceCodeStorage::WriteTranslationOptions&, XMLTextWriter& writer,
                            CString& errorText) override {
        const std::string& tag = static_cast<TreeUnit&>(unit).tag;
        if (tag == failUnit) {
            errorText = "The unit is refused";
            return E_FAIL;
        }
        written.push_back(tag);
        writer.StartElementNS("HWUnit", kSourceCodeNamespace);
        writer.AddAttribute("Name", tag.c_str());
        const TimeValue date = unit.GetSaveDate();
        TavSourceCodeStorage::AddSaveDateAttribute(writer, "SaveDate",
                                                   TavSourceCodeStorage::SaveDateOf(date.day, date.ms));
        writer.EndElement();
        return S_OK;
    }
    HRESULT GetTask(void* task, ControlSystem&, const TavSourceCodeStorage::WriteTranslationOptions&,
                    XMLTextWriter& writer, CString&) override {
        written.push_back(std::string("task ") + GetTaskName(task).GetString());
        writer.StartElementNS("Task", kSourceCodeNamespace);
        writer.EndElement();
        return S_OK;
    }
    // As the translation does, the unit takes the document's save date.
    HRESULT SetHardwareUnit(CCO_HWUnit& unit, const XMLNode& root, bool, CString& errorText) override {
        read.push_back(static_cast<TreeUnit&>(unit).tag);
        if (static_cast<TreeUnit&>(unit).tag == failRead) {
            errorText = "The document is refused";
            return E_FAIL;
        }
        TavSourceCodeStorage::FOURootProperties frame;
        TavSourceCodeStorage::ReadRootProperties(root, frame);
        TimeValue date;
        TavSourceCodeStorage::SplitSaveDate(frame.SaveDate, date.day, date.ms);
        unit.SetSaveDate(date);
        if (onRead)
            onRead(unit);
        return S_OK;
    }
    HRESULT SetTask(void* stored, ControlSystem&, const std::u16string&, bool, CString&) override {
        read.push_back(std::string("task ") + GetTaskName(stored).GetString());
        return S_OK;
    }

    std::vector<std::string> written;
    std::vector<std::string> read;
    // The unit whose document the translation refuses to give.
    std::string failUnit;
    // The unit whose document the translation refuses to take.
    std::string failRead;
    // Runs as each unit's document is read.
    std::function<void(CCO_HWUnit&)> onRead;
};

// While it lives, the hardware libraries' folder is one of the test's own (none for an empty path).
class HWLibrariesFolderSetting {
public:
    explicit HWLibrariesFolderSetting(const std::string& path) {
        const char* value = std::getenv("HWLibraries");
        present_ = value != nullptr;
        kept_ = present_ ? value : "";
        if (path.empty())
            ::unsetenv("HWLibraries");
        else
            ::setenv("HWLibraries", path.c_str(), 1);
    }
    ~HWLibrariesFolderSetting() {
        if (present_)
            ::setenv("HWLibraries", kept_.c_str(), 1);
        else
            ::unsetenv("HWLibraries");
    }

private:
    bool present_ = false;
    std::string kept_;
};

} // namespace engine_testing
