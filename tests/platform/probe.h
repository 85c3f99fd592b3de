#pragma once

// Probe: a test object reached by name, which notes on which thread it is
// called and destroyed. Members:
//   Add(a, b)     a + b as VT_I4, counted
//   Count         how many Adds it has served
//   Bump(byref x) I4 + 1, BSTR + "!", CY and DATE + 1, DECIMAL + 1 in its last place,
//                 VARIANT becomes "bumped", object becomes the probe itself
//   Fail()        DISP_E_EXCEPTION with error information and the exception record
//   CallBack(obj) obj.Add(20, 22) by name, its result
//   Keep(obj)     keeps obj; Kept gives it back
//   Child()       a new probe made on the probe's thread, sharing its record, and kept
//   Same(obj)     whether obj is the very object kept (not a proxy of it)
//   Log(text)     appends text to the error log of the thread it runs on; LogText reads that log

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "vellum/com/implements.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {

inline constexpr const OLECHAR* probe_error_source = OLESTR("Probe.Fail");
inline constexpr const OLECHAR* probe_error_description = OLESTR("The probe failed on purpose");
inline constexpr SCODE probe_error_number = hresult_of(0x800403E9);

// What the probes sharing it saw; any thread may read it.
class ProbeRecord {
public:
    void called() noexcept;
    void destroyed() noexcept;
    std::thread::id last_call_thread() const;
    std::thread::id destruction_thread() const;
    int destructions() const;
    // Whether a probe of this record is destroyed within timeout.
    bool wait_until_destroyed(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable destroyed_;
    std::thread::id last_call_thread_;
    std::thread::id destruction_thread_;
    int destructions_ = 0;
};

class Probe final : public vellum::com::Implements<Probe, IDispatch> {
public:
    explicit Probe(std::shared_ptr<ProbeRecord> record) noexcept : record_(std::move(record)) {}
    ~Probe() override { record_->destroyed(); }

    STDMETHOD(GetTypeInfoCount)(UINT* count) noexcept override;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** type_info) noexcept override;
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR* names, UINT name_count, LCID locale, DISPID* dispids) noexcept override;
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
        UINT* argument_error) noexcept override;

private:
    HRESULT add(const DISPPARAMS& parameters, VARIANT* result);
    HRESULT bump(const DISPPARAMS& parameters);
    static HRESULT call_back(const DISPPARAMS& parameters, VARIANT* result);
    HRESULT same(const DISPPARAMS& parameters, VARIANT* result);

    const std::shared_ptr<ProbeRecord> record_;
    int count_ = 0;
    vellum::com::ComPtr<IDispatch> kept_;
};

} // namespace vellum::testing
