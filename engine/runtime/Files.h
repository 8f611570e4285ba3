#pragma once
// The application's two folders: the read-only package (art, fonts, sounds, string tables, config)
// and the private storage folder the game may write to (the merged atlas cache, the local store).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The package folder. Defaults to the one found beside the executable (see below), else "package".
std::filesystem::path packageDir();
void setPackageDir(const std::filesystem::path& dir);

/// The "package" folder of the build that holds the running executable: the executable's own folder
/// or one of the three above it (<build>/package for <build>/app/brindlewicks). Empty when none.
std::filesystem::path findPackageBesideExecutable();

/// The data folder of an installed copy: <prefix>/share/<a_name> for an executable in <prefix>/bin
/// (or <prefix>/games), found from the executable's own location so that an install works from any
/// prefix or unpacked archive. Empty when the running executable is not installed that way.
std::filesystem::path findInstalledData(std::string_view a_name);

/// Resolves a path inside the package ("gui/font1.xml"). Returns nothing for paths that are
/// absolute or climb out of the package with "..".
std::optional<std::filesystem::path> packagePath(std::string_view relPath);

/// Reads a package file whole. A missing or unreadable file logs one line naming it.
std::optional<std::string> readPackageFile(std::string_view relPath);

/// True if the package holds a file (not a folder) at that path.
bool packageFileExists(std::string_view relPath);

/// True if the package holds a folder at that path ("" is the package itself).
bool isPackageFolder(std::string_view relPath);

/// Names (not paths) of the entries of a package folder, files and folders alike, sorted by byte
/// value so the order is the same everywhere. A missing folder logs one line and gives an empty list.
std::vector<std::string> listPackageFolder(std::string_view relPath);

/// The private storage folder (created when first asked for). On desktop it lies under the user's
/// preference folder; the bot and tests set their own.
std::filesystem::path storageDir();
void setStorageDir(const std::filesystem::path& dir);

/// Names the default storage folder: the user's preference folder for `organisation` and
/// `application` (<data home>/<organisation>/<application>/ on Linux), or, where there is none, the
/// temporary folder's "<application in lower case>-storage". The game names itself before the
/// storage folder is first asked for; unnamed, the default is the temporary folder's "storage".
void setStorageFolderNames(const std::string& organisation, const std::string& application);

/// Reads any file whole; nothing (and no log line) when it is missing.
std::optional<std::string> readFile(const std::filesystem::path& path);

/// Writes a file so that a crash or power loss leaves either the old or the new content, never a
/// torn one: a temporary file in the same folder (named "." + file name + ".tmp" + a number, so that
/// stale ones can be swept), flushed to disk, renamed over the target, and the
/// folder flushed. Creates missing parent folders. Returns false (and logs one line) on failure, in
/// which case the old file is untouched.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

} // namespace engine
