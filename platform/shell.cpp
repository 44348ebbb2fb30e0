/*
 * Provides file-system and desktop helpers. Existence tests judge links by their targets,
 * backslash paths are converted to native ones, and recursive deletion never follows links into
 * folders. shellOpen opens a target through a replaceable opener or through Qt's desktop services.
 * The opener is a function-local static that setUrlOpener sets and every shellOpen call consults.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {
// Constructed on first use and empty until setUrlOpener stores an opener.
UrlOpener &openerSlot()
{
    static UrlOpener opener;
    return opener;
}

// "a/b/" leads through b even when b is a link; "a/b" names b itself.
fs::path withoutTrailingSeparators(const fs::path &path)
{
    std::string text = path.native();
    // "a/b//" becomes "a/b". A lone "/" is kept by the size check.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text);
}

// Deletes the entry; a folder that is no link loses its entries first.
DeleteResult deleteEntry(const fs::path &entry)
{
    // symlink_status makes a link to a folder count as a link, so only the link is removed and its
    // target is left alone. Entries are gathered before any is deleted, so the iteration never
    // runs over a folder being changed. The first failure stops the work and reports its path.
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(entry, ec))) {
        std::vector<fs::path> inside;
        for (fs::directory_iterator it(entry, ec), end; !ec && it != end; it.increment(ec))
            inside.push_back(it->path());
        if (ec)
            return {entry, ec};
        for (const fs::path &each : inside) {
            if (DeleteResult left = deleteEntry(each); !left)
                return left;
        }
    }
    // remove returning false without an error means the entry was already gone, which is reported
    // as no_such_file_or_directory.
    if (!fs::remove(entry, ec) && !ec)
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec)
        return {entry, ec};
    return {};
}

void openWithDesktop(std::string_view target)
{
    // Without a Qt application object, nothing is opened.
    if (QGuiApplication::instance() == nullptr)
        return;
    const QUrl url(QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())),
                   QUrl::TolerantMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}
} // namespace

bool fileExists(const fs::path &path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    // A dangling link counts as a file, because status of a broken link is not a directory.
    const fs::file_status own = fs::symlink_status(path, ec);
    if (!fs::exists(own) || fs::is_directory(own))
        return false;
    if (fs::is_symlink(own))
        return !fs::is_directory(fs::status(path, ec));
    return true;
}

bool directoryExists(const fs::path &path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    // Follows links, so a link to a folder counts as a folder.
    return fs::is_directory(fs::status(path, ec));
}

// Only backslashes change: "C:\\a\\b" becomes "C:/a/b".
fs::path nativePath(std::string_view windowsStylePath)
{
    std::string text(windowsStylePath);
    for (char &c : text) {
        if (c == '\\')
            c = '/';
    }
    return fs::path(text);
}

DeleteResult deleteForGood(const fs::path &path)
{
    const fs::path target = withoutTrailingSeparators(path);
    const fs::path name = target.filename();
    // Refuses names that are empty, "." or "..", including "/", whose filename is empty. "dir/" is
    // handled as "dir".
    if (target.empty() || name.empty() || name == "." || name == "..")
        return {target, std::make_error_code(std::errc::invalid_argument)};
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec)))
        return {target, ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory)};
    return deleteEntry(target);
}

void shellOpen(std::string_view target)
{
    // Every exception from the opener is swallowed, so a failed open is silent.
    try {
        if (openerSlot())
            openerSlot()(target);
        else
            openWithDesktop(target);
    } catch (...) {
    }
}

void setUrlOpener(UrlOpener opener)
{
    openerSlot() = std::move(opener);
}

} // namespace platform
