/*
 * Checks that ConfirmOKCancel gives true for the first alert button and false for the second, each
 * answer being handed to the harness before the call that opens the alert.
 */
#include "SkeinhubUI1/Pickers/ConfirmOKCancel.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

namespace {

using ConfirmOKCancelTest = QorPlatform::AppKit::Headless::HeadlessTest;

TEST_F(ConfirmOKCancelTest, TrueOnlyForOK)
{
    harness.AnswerModal(long(QorPlatform::AppKit::kAlertFirstButtonReturn));
    EXPECT_TRUE(QorSoftware::ConfirmOKCancel("Delete the range?"));
    harness.AnswerModal(long(QorPlatform::AppKit::kAlertSecondButtonReturn));
    EXPECT_FALSE(QorSoftware::ConfirmOKCancel("Delete the range?", "It cannot be undone."));
}

} // namespace
