#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "vellum/com/live_objects.h"
#include "vellum/platform_api/com.h"

namespace vellum::testing {

// A test run in an apartment of the test's thread, which checks at the end
// that every object the test made is gone.
class ApartmentTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        live_before_ = vellum::com::live_object_count();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    void TearDown() override
    {
        CoUninitialize();
        EXPECT_EQ(vellum::com::live_object_count(), live_before_) << "every object the test made is gone";
    }

private:
    int64_t live_before_ = 0;
};

} // namespace vellum::testing
