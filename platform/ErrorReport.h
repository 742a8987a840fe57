#pragma once
// The text of the general error report: the error's text with a full stop added when its last
// character sorts after "." (a letter or a digit, and any non-ASCII character).
#include <string>
#include <string_view>

std::string WithFullStop(std::string_view text);
