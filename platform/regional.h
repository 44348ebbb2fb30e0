#pragma once
// The user's regional settings (the locale) that the programs' number texts follow.

#include <string>

namespace platform {

// The decimal separator of the user's locale, as LC_ALL, LC_NUMERIC or LANG name it when the
// process first asks: "." for C and ja_JP, "," for de_DE. Needs no application object.
std::u16string decimalSeparator();

} // namespace platform
