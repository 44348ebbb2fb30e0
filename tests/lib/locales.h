#pragma once
// Locales for the tests that need one: generated with localedef from the locale sources
// (Debian's locales package) into a temporary folder that LOCPATH then points at.

#include <string>

namespace testing_support {

// Makes the locale NAME ("de_DE.UTF-8": language_TERRITORY.CHARMAP) loadable by the C
// library; C, POSIX and C.UTF-8 are always there. Generates it on the first call for that name
// and sets LOCPATH. Returns an empty text on success, else what went wrong. The folder is
// removed when the process ends.
std::string provideLocale(const std::string &name);

} // namespace testing_support
