// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one error type of the program. It carries the text shown to the user (UTF-8, without the
// closing full stop, which the general error report adds): conversion errors, file errors and the
// program's own refusals. The core throws it; the windows' single guard shows it in a message box,
// trobix-cli prints it on standard error.
#include <stdexcept>
#include <string>

class TrobixError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
