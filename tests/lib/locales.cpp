/*
 * Makes named locales loadable for tests by compiling them with localedef from the system's locale
 * sources into one temporary folder, then pointing LOCPATH at it. provideLocale splits the name
 * into source and charmap, creates the folder on first need, runs localedef through runLocaledef,
 * and confirms the result with a trial load before recording the name. The folder and the names
 * already made live in one function-local static, so all calls share them and the folder goes when
 * that static is destroyed at exit.
 */
#include "locales.h"

#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <set>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>

// Passed to posix_spawnp so localedef inherits this process's environment.
extern char **environ;

namespace testing_support {

namespace fs = std::filesystem;

namespace {

const fs::path LocaleSources = "/usr/share/i18n/locales";

// The generated locales, in one temporary folder removed at exit.
struct GeneratedLocales
{
    // Stays empty until a locale actually needs generating, so the destructor removes nothing when
    // no folder was made.
    fs::path dir;
    // Holds only names that were generated and loaded; a repeat request returns success without
    // running localedef again.
    std::set<std::string> made;

    ~GeneratedLocales()
    {
        // The error_code overload keeps a failed removal at exit from throwing out of a
        // destructor.
        std::error_code ignored;
        if (!dir.empty())
            fs::remove_all(dir, ignored);
    }
};

GeneratedLocales &generated()
{
    // Built on the first call and destroyed at process exit, which is when the folder is removed.
    static GeneratedLocales locales;
    return locales;
}

// Runs localedef and returns its exit status (-1 when it could not be run).
int runLocaledef(const std::string &source, const std::string &charmap, const fs::path &out)
{
    const std::string target = out.string();
    // The last plain argument is the output path, so the compiled locale lands at dir/name, where
    // a LOCPATH lookup of that name finds it.
    const char *argv[] = {"localedef",     "-i",           source.c_str(), "-f",
                          charmap.c_str(), target.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH; a non-zero result means localedef never started.
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char *const *>(argv),
                     environ) != 0)
        return -1;
    int status = 0;
    // A failed wait or a child ended by a signal also gives -1, so the caller reports status -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool loadable(const std::string &name)
{
    // A trial load of all categories; null means the C library cannot find or accept the name
    // under the current LOCPATH.
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr))
        return false;
    freelocale(l);
    return true;
}

} // namespace

std::string provideLocale(const std::string &name)
{
    // These are built into the C library and need no generation.
    if (name == "C" || name == "POSIX" || name == "C.UTF-8")
        return {};
    GeneratedLocales &locales = generated();
    if (locales.made.count(name) != 0)
        return {};

    // Splits at the first dot: "de_DE.UTF-8" gives source "de_DE" and charmap "UTF-8"; anything
    // after a second dot stays in the charmap.
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos)
        return "no charmap in the locale name " + name;
    const std::string source = name.substr(0, dot);
    const std::string charmap = name.substr(dot + 1);
    // Checked before the folder is made, so a missing source leaves nothing behind.
    if (!fs::exists(LocaleSources / source))
        return "no locale source " + (LocaleSources / source).string() +
               ": install Debian's locales package (scripts/install-deps does)";

    if (locales.dir.empty()) {
        // mkdtemp overwrites the XXXXXX in place, which is why a writable string buffer is passed.
        std::string templ = (fs::temp_directory_path() / "zelmo_locales.XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr)
            return "cannot make a temporary folder for the locales";
        locales.dir = templ;
    }
    // Exit status 1 means warnings only; the load below decides.
    const int status = runLocaledef(source, charmap, locales.dir / name);
    if (status != 0 && status != 1)
        return "localedef -i " + source + " -f " + charmap + " failed with status " +
               std::to_string(status);
    // Must be set before the trial load so newlocale searches the generated folder.
    setenv("LOCPATH", locales.dir.c_str(), 1);
    if (!loadable(name))
        return "the generated locale " + name + " does not load from " + locales.dir.string();
    // Recorded only after a successful load, so a failed name is tried again on the next call.
    locales.made.insert(name);
    return {};
}

} // namespace testing_support
