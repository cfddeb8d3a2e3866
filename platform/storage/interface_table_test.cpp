#include "platform/storage/interface_table.h"

#include "platform/storage/com_ptr.h"
#include "platform/storage/ny_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// An object bound to its thread: other threads get proxies it makes, each counted.
class Bound final : public INyThreadProxySource {
public:
    explicit Bound(std::atomic<int>* made) : made_(made) {}
    HRESULT QueryInterface(const IID& iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_INyThreadProxySource) {
            *out = static_cast<INyThreadProxySource*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override {
        uint32_t left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT CreateThreadProxy(IUnknown** proxy) override {
        ++*made_;
        *proxy = new Bound(made_);
        return S_OK;
    }

private:
    ~Bound() = default;
    std::atomic<uint32_t> refs_{1};
    std::atomic<int>* made_;
};

IUnknown* Get(InterfaceTable& table, uint32_t cookie, HRESULT* hr) {
    IUnknown* out = nullptr;
    *hr = table.GetInterfaceFromGlobal(cookie, IID_IUnknown, reinterpret_cast<void**>(&out));
    if (out)
        out->Release(); // the table keeps its own reference; identity is all the test needs
    return out;
}

TEST(InterfaceTable, TheOwnerGetsTheObjectOtherThreadsAProxyEach) {
    std::atomic<int> made{0};
    auto object = ComPtr<IUnknown>::Adopt(new Bound(&made));
    InterfaceTable table;
    uint32_t cookie = 0;
    ASSERT_EQ(table.RegisterInterfaceInGlobal(object.Get(), IID_INyThreadProxySource, &cookie), S_OK);
    HRESULT hr;
    IUnknown* own = Get(table, cookie, &hr);
    EXPECT_EQ(hr, S_OK);
    // Two threads alive at once: a proxy each, and each gets its own again on a second call.
    IUnknown* first = nullptr;
    IUnknown* again = nullptr;
    IUnknown* second = nullptr;
    std::atomic<int> arrived{0};
    auto meet = [&] {
        ++arrived;
        while (arrived < 2)
            std::this_thread::yield();
    };
    std::thread worker([&] {
        HRESULT h;
        first = Get(table, cookie, &h);
        meet();
        again = Get(table, cookie, &h);
    });
    std::thread other([&] {
        HRESULT h;
        second = Get(table, cookie, &h);
        meet();
    });
    worker.join();
    other.join();
    EXPECT_NE(first, own);
    EXPECT_EQ(first, again);
    EXPECT_NE(second, first);
    EXPECT_EQ(made, 2);

    ASSERT_EQ(table.RevokeInterfaceFromGlobal(cookie), S_OK);
    EXPECT_EQ(table.RevokeInterfaceFromGlobal(cookie), E_INVALIDARG);
    Get(table, cookie, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
}

TEST(InterfaceTable, RefusesWhatCannotBeRegistered) {
    std::atomic<int> made{0};
    auto object = ComPtr<IUnknown>::Adopt(new Bound(&made));
    InterfaceTable table;
    uint32_t cookie = 5;
    EXPECT_EQ(table.RegisterInterfaceInGlobal(nullptr, IID_IUnknown, &cookie), E_INVALIDARG);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(table.RegisterInterfaceInGlobal(object.Get(), IID_INyStorage, &cookie), E_NOINTERFACE);
}

} // namespace
