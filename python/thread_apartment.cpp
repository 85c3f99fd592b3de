/*
 * Enters and leaves single-threaded apartments for Python threads, and runs a waiting loop in
 * which other threads' calls are served. ensure_apartment() enters once for each thread and does
 * not leave, while ApartmentScope pairs each enter with one leave.
 */
#include "vellum/python/thread_apartment.h"

#include <pybind11/pybind11.h>

#include <cmath>

#include "vellum/com/system.h"
#include "vellum/python/error_conversion.h"

namespace vellum::python {

namespace {

// Whether the thread entered its apartment on first use. The platform ends
// a thread's apartment as the thread ends.
thread_local bool entered_on_first_use = false;

void enter_apartment()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) {
        raise_failure(result, u"Entering the thread's apartment");
    }
}

} // namespace

void ensure_apartment()
{
    if (!entered_on_first_use) {
        enter_apartment();
        // Set only after success, so a refused entry is tried again on the next call.
        entered_on_first_use = true;
    }
}

void ApartmentScope::enter()
{
    if (entered_) {
        throw pybind11::value_error("the apartment is entered already");
    }
    enter_apartment();
    entered_ = true;
}

void ApartmentScope::leave()
{
    if (entered_) {
        entered_ = false;
        pybind11::gil_scoped_release unlocked;
        CoUninitialize();
    }
}

void serve_calls(double seconds)
{
    // Written as a negation so that NaN is refused too.
    if (!(seconds >= 0) || seconds > 86400.0) {
        throw pybind11::value_error("seconds is a number from 0 to 86400");
    }
    ensure_apartment();
    DWORD index = 0;
    const auto milliseconds = static_cast<DWORD>(std::lround(seconds * 1000.0));
    HRESULT result = S_OK;
    {
        pybind11::gil_scoped_release unlocked;
        result = CoWaitForMultipleHandles(0, milliseconds, 0, nullptr, &index);
    }
    // Running out of time comes back as RPC_S_CALLPENDING, which FAILED() counts as a failure but
    // is the normal end here.
    if (result != RPC_S_CALLPENDING && FAILED(result)) {
        raise_failure(result, u"Serving calls");
    }
}

} // namespace vellum::python
