/*
 * Exercises the error information that COM keeps for each thread. error_with builds an error
 * object, a test hands it to SetErrorInfo, and GetErrorInfo takes it out again, which empties the
 * thread's slot. Each test leaves the main thread's slot empty at its end; the last one needs
 * that, because it compares live object counts with the count at its start.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <thread>

#include "vellum/com/bstr.h"
#include "vellum/com/com_ptr.h"
#include "vellum/com/live_objects.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {
namespace {

using vellum::com::BStr;
using vellum::com::ComPtr;

ComPtr<IErrorInfo> error_with(const OLECHAR* source, const OLECHAR* description)
{
    ComPtr<ICreateErrorInfo> creator;
    EXPECT_EQ(CreateErrorInfo(creator.put()), S_OK);
    creator->SetSource(const_cast<LPOLESTR>(source));
    creator->SetDescription(const_cast<LPOLESTR>(description));
    creator->SetHelpContext(7);
    // The creator's own reference ends on return, so the returned pointer is what keeps the error
    // alive until SetErrorInfo takes a reference.
    return creator.query<IErrorInfo>();
}

TEST(ErrorInfoTest, WhatIsSetIsReadBackOnceThenCleared)
{
    ASSERT_EQ(SetErrorInfo(0, error_with(u"Source", u"Description").get()), S_OK);

    ComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    BStr source;
    BStr description;
    BStr help_file;
    DWORD help_context = 0;
    ASSERT_EQ(error->GetSource(source.put()), S_OK);
    ASSERT_EQ(error->GetDescription(description.put()), S_OK);
    ASSERT_EQ(error->GetHelpFile(help_file.put()), S_OK);
    ASSERT_EQ(error->GetHelpContext(&help_context), S_OK);
    EXPECT_EQ(source.view(), u"Source");
    EXPECT_EQ(description.view(), u"Description");
    // No help file was set: the call still succeeds and gives a null string.
    EXPECT_EQ(help_file.get(), nullptr);
    EXPECT_EQ(help_context, 7u);

    ComPtr<IErrorInfo> again;
    EXPECT_EQ(GetErrorInfo(0, again.put()), S_FALSE);
    EXPECT_EQ(again.get(), nullptr);
}

TEST(ErrorInfoTest, EachThreadHasItsOwn)
{
    // Set before the other thread starts, so that thread's S_FALSE shows it does not see this
    // error.
    ASSERT_EQ(SetErrorInfo(0, error_with(u"Main", u"on the main thread").get()), S_OK);
    HRESULT other_before = E_FAIL;
    std::u16string other_after;
    std::thread other([&] {
        ComPtr<IErrorInfo> none;
        other_before = GetErrorInfo(0, none.put());
        SetErrorInfo(0, error_with(u"Other", u"on the other thread").get());
        ComPtr<IErrorInfo> own;
        GetErrorInfo(0, own.put());
        BStr source;
        own->GetSource(source.put());
        // Copied into a string of the test, since the BStr ends with the thread's function.
        other_after = source.view();
    });
    other.join();
    EXPECT_EQ(other_before, S_FALSE);
    EXPECT_EQ(other_after, u"Other");

    ComPtr<IErrorInfo> main_error;
    ASSERT_EQ(GetErrorInfo(0, main_error.put()), S_OK);
    BStr source;
    main_error->GetSource(source.put());
    EXPECT_EQ(source.view(), u"Main");
}

TEST(ErrorInfoTest, SettingNullOrLeavingTheApartmentReleasesTheError)
{
    const int64_t before = vellum::com::live_object_count();
    ASSERT_EQ(SetErrorInfo(0, error_with(u"S", u"D").get()), S_OK);
    // The temporary pointer is gone by now, so the one extra object is held by the slot alone.
    EXPECT_EQ(vellum::com::live_object_count(), before + 1);
    ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
    EXPECT_EQ(vellum::com::live_object_count(), before);

    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    ASSERT_EQ(SetErrorInfo(0, error_with(u"S", u"D").get()), S_OK);
    // The error is still set here; ending the apartment has to release it.
    CoUninitialize();
    EXPECT_EQ(vellum::com::live_object_count(), before);
}

} // namespace
} // namespace vellum::testing
