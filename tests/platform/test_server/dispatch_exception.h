#pragma once

#include "vellum/com/com_ptr.h"
#include "vellum/platform_api/com.h"

// How the test objects fail: error information with source and
// description for the calling thread, the same in the exception record
// when the caller gave one, with scode as its number. DISP_E_EXCEPTION.
inline HRESULT dispatch_exception(EXCEPINFO* exception, const OLECHAR* source, const OLECHAR* description, SCODE scode)
{
    vellum::com::ComPtr<ICreateErrorInfo> creator;
    if (SUCCEEDED(CreateErrorInfo(creator.put()))) {
        creator->SetSource(const_cast<LPOLESTR>(source));
        creator->SetDescription(const_cast<LPOLESTR>(description));
        SetErrorInfo(0, creator.query<IErrorInfo>().get());
    }
    if (exception != nullptr) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(source);
        exception->bstrDescription = SysAllocString(description);
        exception->scode = scode;
    }
    return DISP_E_EXCEPTION;
}
