#pragma once

// The interface identifier of an interface type, as the platform's
// __uuidof gives it: iid_of<IDispatch>() is IID_IDispatch. A server
// specialises iid_of for each interface of its own.

#include "vellum/com/system.h"

namespace vellum::com {

#ifdef _WIN32
// The platform's headers give every interface of theirs an identifier.
template <class Interface>
constexpr const IID& iid_of()
{
    return __uuidof(Interface);
}
#else
template <class Interface>
constexpr const IID& iid_of();
#endif

template <>
constexpr const IID& iid_of<IUnknown>()
{
    return IID_IUnknown;
}
template <>
constexpr const IID& iid_of<IClassFactory>()
{
    return IID_IClassFactory;
}
template <>
constexpr const IID& iid_of<IDispatch>()
{
    return IID_IDispatch;
}
template <>
constexpr const IID& iid_of<ITypeInfo>()
{
    return IID_ITypeInfo;
}
template <>
constexpr const IID& iid_of<ITypeLib>()
{
    return IID_ITypeLib;
}
template <>
constexpr const IID& iid_of<IErrorInfo>()
{
    return IID_IErrorInfo;
}
template <>
constexpr const IID& iid_of<ICreateErrorInfo>()
{
    return IID_ICreateErrorInfo;
}
template <>
constexpr const IID& iid_of<ISupportErrorInfo>()
{
    return IID_ISupportErrorInfo;
}
template <>
constexpr const IID& iid_of<IEnumVARIANT>()
{
    return IID_IEnumVARIANT;
}
template <>
constexpr const IID& iid_of<IStream>()
{
    return IID_IStream;
}
#ifndef _WIN32
// (mingw-w64's uuid library lacks IID_IDispatchEx; __uuidof has it.)
template <>
constexpr const IID& iid_of<IDispatchEx>()
{
    return IID_IDispatchEx;
}
#endif

} // namespace vellum::com
