#pragma once

// Each Python thread that uses the module is an apartment of its own: it
// enters one on its first call and leaves it when the thread ends, so the
// platform's objects are only ever called on the thread that made them.

namespace vellum::python {

// Enters the calling thread's apartment unless it is in one already.
// Throws vellum.automation.Error when the platform refuses.
void ensure_apartment();

// The thread's apartment entered once more and left again, as `with
// vellum.automation.Apartment():` does; the last leave ends the apartment.
class ApartmentScope {
public:
    void enter();
    void leave();

private:
    bool entered_ = false;
};

// Runs the calls that other threads' proxies send to this thread's objects
// for up to seconds (0: only those already queued), without the GIL.
void serve_calls(double seconds);

} // namespace vellum::python
