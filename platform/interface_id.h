#pragma once

// The interface identifier of an interface type, as the platform's
// __uuidof gives it: iid_of<IDispatch>() is IID_IDispatch. A server
// specialises iid_of for each interface of its own.

#include "platform/dispatch.h"
#include "platform/error_info.h"
#include "platform/stream.h"
#include "platform/type_info.h"

namespace vellum::com {

template <class Interface>
constexpr const IID& iid_of();

template <> constexpr const IID& iid_of<IUnknown>() { return IID_IUnknown; }
template <> constexpr const IID& iid_of<IClassFactory>() { return IID_IClassFactory; }
template <> constexpr const IID& iid_of<IDispatch>() { return IID_IDispatch; }
template <> constexpr const IID& iid_of<ITypeInfo>() { return IID_ITypeInfo; }
template <> constexpr const IID& iid_of<ITypeLib>() { return IID_ITypeLib; }
template <> constexpr const IID& iid_of<IErrorInfo>() { return IID_IErrorInfo; }
template <> constexpr const IID& iid_of<ICreateErrorInfo>() { return IID_ICreateErrorInfo; }
template <> constexpr const IID& iid_of<ISupportErrorInfo>() { return IID_ISupportErrorInfo; }
template <> constexpr const IID& iid_of<IStream>() { return IID_IStream; }

} // namespace vellum::com
