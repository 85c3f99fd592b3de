/*
 * Answers the calls a server makes on its host, following one behaviour byte: the low three bits
 * select an Answer, the rest the type of a successful call's value. Invoke checks its parameters
 * and reads its arguments before it looks at that byte, so even a call about to be refused is
 * examined. Name lookup and Invoke consult the byte separately, and a host that knows no names
 * still answers an Invoke by identifier. Strings and references handed out are the receiver's to
 * free.
 */
#include "fuzz/host_dispatch.h"

#include <algorithm>

#include "fuzz/fuzz_check.h"

namespace vellum::fuzz {

namespace {

// The values are those of behaviour_ & 7, so their order decides what a given behaviour byte does.
enum Answer : uint8_t {
    answer_all,
    unknown_names,
    exception_by_scode,
    exception_by_code,
    deferred_exception,
    bare_failure,
    failure_with_information,
    answer_all_too,
};

constexpr HRESULT host_failure = static_cast<HRESULT>(0x80041234);

// Runs only if the receiver of the EXCEPINFO calls pfnDeferredFillIn, and the strings are then the
// receiver's to free.
HRESULT STDAPICALLTYPE fill_in(EXCEPINFO* exception)
{
    exception->bstrSource = SysAllocString(u"FuzzHost");
    exception->bstrDescription = SysAllocString(u"deferred");
    exception->scode = host_failure;
    return S_OK;
}

void read_argument(const VARIANT& argument)
{
    check((argument.vt & VT_BYREF) == 0 || argument.byref != nullptr, "a reference argument points somewhere");
    // Volatile keeps the compiler from dropping a read whose value is never used.
    volatile uint8_t first = 0;
    if ((argument.vt & VT_BYREF) != 0) {
        first = *static_cast<const uint8_t*>(argument.byref);
    } else if (argument.vt == VT_BSTR) {
        first = static_cast<uint8_t>(SysStringLen(argument.bstrVal));
    }
    (void)first;
}

void set_error_information()
{
    com::ComPtr<ICreateErrorInfo> creator;
    if (SUCCEEDED(CreateErrorInfo(creator.put()))) {
        creator->SetSource(const_cast<LPOLESTR>(u"FuzzHost"));
        creator->SetDescription(const_cast<LPOLESTR>(u"bare"));
        SetErrorInfo(0, creator.query<IErrorInfo>().get());
    }
}

} // namespace

HRESULT HostDispatch::GetTypeInfoCount(UINT* count) noexcept
{
    *count = 0;
    return S_OK;
}

HRESULT HostDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT name_count, LCID, DISPID* dispids) noexcept
{
    check(names != nullptr && dispids != nullptr && name_count > 0, "the server asks for a name");
    if ((behaviour_ & 7) == unknown_names) {
        std::fill(dispids, dispids + name_count, DISPID_UNKNOWN);
        return DISP_E_UNKNOWNNAME;
    }
    // The identifier is the name's first character: "Line" gives 76, and so does "Left". Such
    // clashes do no harm because Invoke ignores the identifier.
    for (UINT i = 0; i < name_count; ++i) {
        dispids[i] = static_cast<DISPID>(names[i][0]);
    }
    return S_OK;
}

HRESULT HostDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
    UINT*) noexcept
{
    check(parameters != nullptr && (parameters->cArgs == 0 || parameters->rgvarg != nullptr) &&
              parameters->cNamedArgs <= parameters->cArgs &&
              (parameters->cNamedArgs == 0 || parameters->rgdispidNamedArgs != nullptr),
        "the server's call parameters are well-formed");
    for (UINT i = 0; i < parameters->cArgs; ++i) {
        read_argument(parameters->rgvarg[i]);
    }
    switch (behaviour_ & 7) {
    case exception_by_scode:
    case exception_by_code:
    case deferred_exception:
        if (exception != nullptr) {
            *exception = EXCEPINFO{};
            if ((behaviour_ & 7) == deferred_exception) {
                exception->pfnDeferredFillIn = fill_in;
            } else {
                exception->bstrSource = SysAllocString(u"FuzzHost");
                exception->bstrDescription = SysAllocString(u"refused");
                // Exactly one of scode and wCode is nonzero, as EXCEPINFO requires.
                exception->scode = (behaviour_ & 7) == exception_by_scode ? host_failure : 0;
                exception->wCode = (behaviour_ & 7) == exception_by_code ? 1001 : 0;
            }
        }
        return DISP_E_EXCEPTION;
    case bare_failure:
        return E_FAIL;
    case failure_with_information:
        set_error_information();
        return host_failure;
    default:
        break;
    }
    if (result != nullptr) {
        VariantInit(result);
        // A byte of 0x28 answers with low bits 0 and 40 >> 3 = 5, a DISPATCH; 0x30 gives 6 % 6 = 0
        // and stays VT_EMPTY.
        switch ((behaviour_ >> 3) % 6) {
        case 1:
            result->vt = VT_NULL;
            break;
        case 2:
            result->vt = VT_I4;
            result->lVal = 0x00FF00FF;
            break;
        case 3:
            result->vt = VT_R8;
            result->dblVal = -1.5e300;
            break;
        case 4:
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(u"12");
            break;
        case 5:
            // The result carries a reference of its own, which the receiver releases when it
            // clears the VARIANT.
            AddRef();
            result->vt = VT_DISPATCH;
            result->pdispVal = this;
            break;
        default:
            break;
        }
    }
    return S_OK;
}

} // namespace vellum::fuzz
