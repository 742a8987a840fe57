// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of the error an action throws, for the tests that compare the user's texts; "no error"
// when it throws none.
#include <functional>
#include <string>

#include "core/text/TrobixError.h"

inline std::string ErrorText(const std::function<void()> &action) {
    try {
        action();
    } catch (const TrobixError &error) {
        return error.what();
    }
    return "no error";
}
