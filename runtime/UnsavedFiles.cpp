#include "UnsavedFiles.h"

#include "AtomicFile.h"
#include "ErrorReport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include <wx/string.h>
#include <wx/translation.h>

namespace fs = std::filesystem;

namespace qem {

const char* const kUnsavedFolder = ".qem-unsaved";

namespace {

const char* const kJournalFile = "journal";
const char* const kLockFile = "lock";
const char* const kCopies = "files";
const char* const kRemoved = "removed";
const char* const kJournalHeader = "qem-unsaved 1";

/// What a file amounts to, without its bytes: none, or its size with a hash of its bytes (64-bit FNV-1a,
/// the same in every build, for the journal outlives the process that wrote it).
struct Digest
{
    bool exists = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Digest& other) const
    {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
    bool operator!=(const Digest& other) const { return !(*this == other); }
};

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t hashOn(std::uint64_t hash, const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= kFnvPrime;
    }
    return hash;
}

Digest digestOfBytes(const std::string& bytes)
{
    return {true, bytes.size(), hashOn(kFnvOffset, bytes.data(), bytes.size())};
}

/// The digest of the regular file at `path` as it stands, read in pieces (a model's mesh may be large); none
/// when there is no such file (a link is none) or it cannot be read.
Digest digestNow(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    Digest digest{true, 0, kFnvOffset};
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize read = in.gcount();
        digest.hash = hashOn(digest.hash, buffer, static_cast<std::size_t>(read));
        digest.size += static_cast<std::uint64_t>(read);
    }
    return in.bad() ? Digest() : digest;
}

/// The bytes of the regular file at `path`; none when there is no such file (a link is none) or it cannot be
/// read.
std::optional<std::string> bytesOf(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        return std::nullopt;
    return bytes;
}

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool standsThere(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// Whether `key` names a place below the folder `folder` (keys, "/" between their parts).
bool below(const std::string& key, const std::string& folder)
{
    return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
           key[folder.size()] == '/';
}

bool atOrBelow(const std::string& key, const std::string& folder)
{
    return key == folder || below(key, folder);
}

/// Calls `file` with the key of each regular file and `folder` with the key of each folder below the folder
/// of key `root` in `base` (links neither followed nor reported).
void walk(const fs::path& base, const std::string& root, const std::function<void(const std::string&)>& file,
          const std::function<void(const std::string&)>& folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(base / fs::u8path(root), error), end; !error && it != end;
         it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        const std::string key = it->path().lexically_relative(base).generic_u8string();
        if (fs::is_directory(status))
            folder(key);
        else if (fs::is_regular_file(status))
            file(key);
    }
}

/// `path` with `suffix` and, when that is taken, "-1", "-2", ...: a name beside it that nothing has yet.
fs::path freshSibling(const fs::path& path, const std::string& suffix)
{
    fs::path fresh = path.u8string() + suffix;
    for (int n = 1; standsThere(fresh); ++n)
        fresh = path.u8string() + suffix + "-" + std::to_string(n);
    return fresh;
}

// ---- The journal's text: a line per record, fields apart by one space, paths escaped -------------------

std::string escaped(const std::string& text)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == '%' || byte == 0x7f) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;
        unsigned value = 0;
        if (std::sscanf(text.c_str() + i + 1, "%2X", &value) != 1)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string digestText(const Digest& digest)
{
    if (!digest.exists)
        return "-";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(digest.hash));
    return std::to_string(digest.size) + ":" + hash;
}

std::optional<Digest> digestFromText(const std::string& text)
{
    if (text == "-")
        return Digest();
    unsigned long long size = 0;
    unsigned long long hash = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%llu:%16llx%c", &size, &hash, &end) != 2)
        return std::nullopt;
    return Digest{true, size, hash};
}

} // namespace

struct UnsavedFiles::Journal
{
    struct File
    {
        std::optional<unsigned> copy; ///< the kept copy's number in the keep; none when there was no file
        Digest kept;                  ///< the file as it was kept
        std::vector<Digest> written;  ///< every state the program left it in since (none among them)
        bool pending = false;         ///< the program may be writing it
    };
    struct Folder
    {
        bool before = false;  ///< the folder stood when it was first kept
        bool written = false; ///< it stood when the program had last written below it
        bool pending = false; ///< the program may be writing below it
    };

    Digest document;              ///< the document file as the last save left it
    std::optional<Digest> saving; ///< while a save writes the document: what it writes
    std::map<std::string, File> files;
    std::map<std::string, Folder> folders;
    std::vector<std::pair<std::string, unsigned>> removed; ///< path, number in the keep; in removal order
    unsigned nextCopy = 0;
    bool started = false; ///< written since the last save (its files then exist)

    bool empty() const { return files.empty() && folders.empty() && removed.empty(); }

    /// Whether the program may be writing the file or folder of key `key`, or a folder holding it.
    bool pendingAt(const std::string& key) const
    {
        if (const auto file = files.find(key); file != files.end() && file->second.pending)
            return true;
        for (const auto& [folder, kept] : folders)
            if (kept.pending && atOrBelow(key, folder))
                return true;
        return false;
    }

    /// Whether putting back would restore the file: it stands as the program left it (or the program may
    /// have been writing it), and otherwise than it was kept.
    bool toRestore(const fs::path& base, const std::string& key, const File& file) const
    {
        const Digest now = digestNow(base / fs::u8path(key));
        if (now == file.kept)
            return false;
        return pendingAt(key) ||
               std::find(file.written.begin(), file.written.end(), now) != file.written.end();
    }

    /// Whether putting back would make the folder again (one the program removed) or remove it (one it
    /// made, empty now).
    bool folderToChange(const fs::path& base, const std::string& key, const Folder& folder) const
    {
        const fs::path place = base / fs::u8path(key);
        const bool pending = pendingAt(key);
        std::error_code error;
        if (folder.before)
            return (pending || !folder.written) && !isFolder(place);
        return (pending || folder.written) && isFolder(place) && fs::is_empty(place, error);
    }

    std::string text() const
    {
        std::ostringstream out;
        out << kJournalHeader << "\n";
        out << "document " << digestText(document) << "\n";
        if (saving)
            out << "saving " << digestText(*saving) << "\n";
        out << "next " << nextCopy << "\n";
        for (const auto& [key, folder] : folders)
            out << "folder " << escaped(key) << " " << folder.before << " " << folder.written << " "
                << folder.pending << "\n";
        for (const auto& [key, file] : files) {
            out << "file " << escaped(key) << " " << file.pending << " "
                << (file.copy ? std::to_string(*file.copy) : "-") << " " << digestText(file.kept);
            for (const Digest& written : file.written)
                out << " " << digestText(written);
            out << "\n";
        }
        for (const auto& [key, number] : removed)
            out << "removed " << escaped(key) << " " << number << "\n";
        return out.str();
    }

    /// The journal of `text`; none when it is not one (every path in it must lie strictly inside the
    /// exhibition folder, outside the keep).
    static std::optional<Journal> read(const std::string& text)
    {
        std::istringstream in(text);
        std::string line;
        if (!std::getline(in, line) || line != kJournalHeader)
            return std::nullopt;
        Journal journal;
        journal.started = true;
        const auto key = [](const std::string& word) -> std::optional<std::string> {
            const std::optional<std::string> path = unescaped(word);
            // No name on disk holds a NUL: the system would read the name only up to it, another place.
            if (!path || path->empty() || path->find('\0') != std::string::npos)
                return std::nullopt;
            const fs::path relative = fs::u8path(*path);
            if (relative.has_root_path() || relative.lexically_normal().generic_u8string() != *path)
                return std::nullopt;
            for (const fs::path& part : relative)
                if (part == ".." || part == "." || part.empty())
                    return std::nullopt;
            if (atOrBelow(*path, kUnsavedFolder))
                return std::nullopt;
            return path;
        };
        const auto flag = [](const std::string& word) -> std::optional<bool> {
            if (word == "0" || word == "1")
                return word == "1";
            return std::nullopt;
        };
        const auto number = [](const std::string& word) -> std::optional<unsigned> {
            if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
                return std::nullopt;
            return static_cast<unsigned>(std::stoul(word));
        };
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<std::string> w((std::istream_iterator<std::string>(words)),
                                       std::istream_iterator<std::string>());
            if (w.empty())
                continue;
            if (w[0] == "document" && w.size() == 2) {
                const auto digest = digestFromText(w[1]);
                if (!digest)
                    return std::nullopt;
                journal.document = *digest;
            } else if (w[0] == "saving" && w.size() == 2) {
                journal.saving = digestFromText(w[1]);
                if (!journal.saving)
                    return std::nullopt;
            } else if (w[0] == "next" && w.size() == 2) {
                const auto next = number(w[1]);
                if (!next)
                    return std::nullopt;
                journal.nextCopy = *next;
            } else if (w[0] == "folder" && w.size() == 5) {
                const auto path = key(w[1]);
                const auto before = flag(w[2]), written = flag(w[3]), pending = flag(w[4]);
                if (!path || !before || !written || !pending)
                    return std::nullopt;
                journal.folders[*path] = {*before, *written, *pending};
            } else if (w[0] == "file" && w.size() >= 5) {
                const auto path = key(w[1]);
                const auto pending = flag(w[2]);
                const auto kept = digestFromText(w[4]);
                if (!path || !pending || !kept)
                    return std::nullopt;
                File file;
                file.pending = *pending;
                file.kept = *kept;
                if (w[3] != "-") {
                    file.copy = number(w[3]);
                    if (!file.copy)
                        return std::nullopt;
                }
                for (std::size_t i = 5; i < w.size(); ++i) {
                    const auto written = digestFromText(w[i]);
                    if (!written)
                        return std::nullopt;
                    file.written.push_back(*written);
                }
                journal.files[*path] = std::move(file);
            } else if (w[0] == "removed" && w.size() == 3) {
                const auto path = key(w[1]);
                const auto at = number(w[2]);
                if (!path || !at)
                    return std::nullopt;
                journal.removed.emplace_back(*path, *at);
            } else {
                return std::nullopt;
            }
        }
        return journal;
    }

    /// Puts the exhibition folder `base` back as the journal says, from the keep `keep` (see putBack).
    /// Returns the removed folders that could not come back (they stay in the keep).
    std::vector<unsigned> putBack(const fs::path& base, const fs::path& keep) const
    {
        std::error_code error;
        std::vector<unsigned> stranded;
        // Folders removed since the save come back first, the last removed first, each where it stood: a
        // place taken meanwhile keeps what took it, and the folder comes back beside it.
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
            const fs::path from = keep / kRemoved / std::to_string(it->second);
            if (!standsThere(from))
                continue;
            fs::path to = base / fs::u8path(it->first);
            if (standsThere(to)) {
                to = freshSibling(to, ".kept");
                logMessage("The folder \"" + it->first +
                           "\" removed before the exhibition's last save came "
                           "back as \"" +
                           to.u8string() + "\": its place was taken.");
            }
            fs::create_directories(to.parent_path(), error);
            fs::rename(from, to, error);
            if (error) {
                logMessage("The folder \"" + it->first + "\" could not be put back: it stays in \"" +
                           from.u8string() + "\" (" + error.message() + ").");
                stranded.push_back(it->second);
                error.clear();
            }
        }
        // Which files go back, and which the program may have been writing, is decided before any is touched:
        // each as it stands now.
        std::vector<const std::pair<const std::string, File>*> restored;
        for (const auto& entry : files)
            if (toRestore(base, entry.first, entry.second))
                restored.push_back(&entry);
        std::vector<std::string> made;
        std::vector<std::string> madeFolders;
        for (const auto& [folder, kept] : folders)
            if (kept.pending)
                walk(
                    base, folder,
                    [&](const std::string& file) {
                        if (!files.count(file))
                            made.push_back(file);
                    },
                    [&](const std::string& below) {
                        if (!folders.count(below))
                            madeFolders.push_back(below);
                    });
        // Folders the program removed come back first, parents before their children (key order).
        for (const auto& [key, folder] : folders)
            if (folder.before && folderToChange(base, key, folder))
                fs::create_directories(base / fs::u8path(key), error);
        for (const auto* entry : restored) {
            const fs::path path = base / fs::u8path(entry->first);
            if (!entry->second.copy) {
                fs::remove(path, error);
                continue;
            }
            const std::optional<std::string> bytes =
                bytesOf(keep / kCopies / std::to_string(*entry->second.copy));
            if (!bytes) {
                logMessage("The file \"" + entry->first + "\" could not be put back: its kept copy is gone.");
                continue;
            }
            fs::create_directories(path.parent_path(), error);
            try {
                writeFileAtomically(path.u8string(), *bytes);
            } catch (const std::runtime_error& failure) {
                // Left as it stands: nothing better can be done for it.
                logMessage(failure.what());
            }
        }
        // Files the program was making when it ended go with the folder it was making.
        for (const std::string& file : made)
            fs::remove(base / fs::u8path(file), error);
        std::sort(madeFolders.begin(), madeFolders.end());
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            fs::remove(base / fs::u8path(*it), error);
        // Folders the program made go when nothing is left in them, children before their parents.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            if (!it->second.before && folderToChange(base, it->first, it->second))
                fs::remove(base / fs::u8path(it->first), error);
        return stranded;
    }
};

namespace {

/// The keeps that documents of this process hold (their folders' full paths).
std::set<std::string>& heldHere()
{
    static std::set<std::string> held;
    return held;
}

/// The keep of the exhibition folder `folder`.
fs::path keepOf(const std::string& folder)
{
    fs::path base = fs::u8path(folder).lexically_normal();
    if (!base.has_filename())
        base = base.parent_path();
    return base / kUnsavedFolder;
}

/// When the process `process` started, as the kernel counts it; empty when there is no such process.
std::string startOf(long process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command's name, in parentheses, may hold spaces: the fields count from its closing one.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22)
            return field;
    return {};
}

/// The folder as the lock names it: with links, "." and ".." resolved as far as it exists.
std::string lockedFolder(const fs::path& keep)
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(keep.parent_path(), error);
    return (error ? keep.parent_path() : folder).u8string();
}

/// The lock of the keep `keep` for this process: its number, its start and the folder it keeps.
std::string lockText(const fs::path& keep)
{
    const long self = static_cast<long>(::getpid());
    return std::to_string(self) + " " + startOf(self) + "\n" + lockedFolder(keep) + "\n";
}

} // namespace

LeftKeep UnsavedFiles::inspect(const std::string& folder)
{
    const fs::path keep = keepOf(folder);
    if (!isFolder(keep))
        return {};
    LeftKeep left;
    left.state = LeftKeep::Abandoned;
    std::ifstream in(keep / kLockFile);
    long process = 0;
    std::string start;
    std::string locked;
    if (!(in >> process >> start) || process <= 0 || !std::getline(in >> std::ws, locked))
        return left;
    left.process = process;
    // A keep copied with its folder (the folder of an open exhibition copied whole) is no keep of the
    // program that holds the original.
    if (locked != lockedFolder(keep))
        return left;
    if (process == static_cast<long>(::getpid())) {
        // A document of this very process holds it, or one let go as a crash would.
        if (heldHere().count(keep.u8string()))
            left.state = LeftKeep::Held;
        return left;
    }
    // The same number names the program that wrote the lock only while that program runs: a number used
    // again since by another program has another start.
    if (startOf(process) == start)
        left.state = LeftKeep::Held;
    return left;
}

bool UnsavedFiles::recoverLeftKeep(const std::string& folder, const std::string& documentFile)
{
    if (inspect(folder).state != LeftKeep::Abandoned)
        return false;
    const fs::path keep = keepOf(folder);
    const fs::path base = keep.parent_path();
    std::error_code error;
    const std::optional<std::string> text = bytesOf(keep / kJournalFile);
    const std::optional<Journal> journal = text ? Journal::read(*text) : std::nullopt;
    if (text && !journal) {
        // Nothing is put back from a journal that cannot be read, and nothing it keeps is lost either.
        const fs::path aside = freshSibling(keep, ".unreadable");
        fs::rename(keep, aside, error);
        logMessage("The record of the changes not saved in \"" + folder +
                   "\" cannot be read; it was moved to \"" + aside.u8string() + "\".");
        return false;
    }
    bool undone = false;
    std::vector<unsigned> stranded;
    if (journal && !journal->empty()) {
        // The document written since the journal began (or as the save that was writing it wanted) means
        // that save went through: the folder is as it names it, and what was kept goes.
        const Digest document = digestNow(fs::u8path(documentFile));
        const bool saved = document != journal->document || (journal->saving && *journal->saving == document);
        if (!saved) {
            stranded = journal->putBack(base, keep);
            undone = true;
        }
    }
    if (stranded.empty()) {
        fs::remove_all(keep, error);
    } else {
        // What could not come back stays in the keep, without the journal that would act on it again.
        fs::remove(keep / kJournalFile, error);
        fs::remove(keep / kLockFile, error);
    }
    return undone;
}

UnsavedFiles::UnsavedFiles(std::string folder, std::string documentFile)
    : mFolder(std::move(folder)), mDocumentFile(std::move(documentFile)), mKeep(keepOf(mFolder).u8string()),
      mJournal(std::make_unique<Journal>())
{
    const LeftKeep left = inspect(mFolder);
    if (left.state == LeftKeep::Held)
        throw std::runtime_error("The exhibition is open in another editor (process " +
                                 std::to_string(left.process) + ").");
    if (left.state == LeftKeep::Abandoned)
        mRecovered = recoverLeftKeep(mFolder, mDocumentFile);
    std::error_code error;
    fs::create_directory(fs::u8path(mKeep), error);
    // The lock is made only where none stands: two programs taking the keep at once do not both get it.
    const std::string lock = (fs::u8path(mKeep) / kLockFile).u8string();
    const int descriptor = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EEXIST && inspect(mFolder).state == LeftKeep::Held)
            throw std::runtime_error("The exhibition is open in another editor.");
        refuseWrites();
        return;
    }
    const std::string text = lockText(fs::u8path(mKeep));
    const bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(descriptor);
    if (!written) {
        fs::remove(fs::u8path(lock), error);
        refuseWrites();
        return;
    }
    heldHere().insert(mKeep);
    mHeld = true;
}

void UnsavedFiles::refuseWrites()
{
    // Nothing is written that could not be put back.
    mUnwritable =
        wxString::Format(_("The folder of the exhibition \"%s\" cannot be written: nothing in it can be "
                           "changed."),
                         wxString::FromUTF8(mFolder))
            .utf8_string();
    logMessage(mUnwritable + " (" + mKeep + ")");
}

UnsavedFiles::~UnsavedFiles()
{
    if (!mHeld)
        return;
    try {
        putBack();
    } catch (const std::exception& failure) {
        logMessage(failure.what());
    }
    release();
}

void UnsavedFiles::release()
{
    std::error_code error;
    const fs::path keep = fs::u8path(mKeep);
    // The keep goes whole, unless a removed folder could not come back and stays in it.
    if (!isFolder(keep / kRemoved) || fs::is_empty(keep / kRemoved, error))
        fs::remove_all(keep, error);
    else
        fs::remove(keep / kLockFile, error);
    heldHere().erase(mKeep);
    mHeld = false;
}

void UnsavedFiles::abandon()
{
    heldHere().erase(mKeep);
    mHeld = false;
}

std::optional<std::string> UnsavedFiles::keyOf(const std::string& path) const
{
    if (mFolder.empty())
        return std::nullopt;
    const fs::path relative =
        fs::u8path(path).lexically_normal().lexically_relative(fs::u8path(mFolder).lexically_normal());
    std::string key = relative.generic_u8string();
    while (!key.empty() && key.back() == '/')
        key.pop_back();
    if (key.empty() || key == "." || relative.has_root_path() || *relative.begin() == ".." ||
        atOrBelow(key, kUnsavedFolder))
        return std::nullopt;
    return key;
}

template <class Change> void UnsavedFiles::update(Change change)
{
    if (!mUnwritable.empty())
        throw std::runtime_error(mUnwritable);
    if (!mHeld)
        return;
    Journal before = *mJournal;
    try {
        change(*mJournal);
        if (mJournal->empty() && !mJournal->saving) {
            // Nothing kept any more (a folder made and removed again): the keep holds the lock alone.
            drop();
            return;
        }
        const fs::path keep = fs::u8path(mKeep);
        if (!mJournal->started) {
            // The journal begins: the document as the last save left it, and a keep holding nothing else.
            mJournal->document = digestNow(fs::u8path(mDocumentFile));
            std::error_code error;
            fs::create_directories(keep / kCopies, error);
            fs::create_directories(keep / kRemoved, error);
            mJournal->started = true;
        }
        writeFileAtomically((keep / kJournalFile).u8string(), mJournal->text());
    } catch (...) {
        if (!before.started) {
            // The journal never began: the keep holds the lock alone, as before.
            std::error_code error;
            fs::remove(fs::u8path(mKeep) / kCopies, error);
            fs::remove(fs::u8path(mKeep) / kRemoved, error);
        }
        *mJournal = std::move(before);
        throw;
    }
}

namespace {

/// Notes in `journal` the folders from the exhibition folder `base` down to `key` (itself included when
/// `self`), each as it stands now unless noted already.
void noteFolders(UnsavedFiles::Journal& journal, const fs::path& base, const std::string& key, bool self)
{
    for (fs::path folder = self ? fs::u8path(key) : fs::u8path(key).parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        const std::string at = folder.generic_u8string();
        if (!journal.folders.count(at)) {
            const bool stands = isFolder(base / folder);
            journal.folders[at] = {stands, stands, false};
        }
    }
}

/// Keeps in `journal` the file of key `key` as it stands, its copy written into the keep, unless it is kept
/// already. Throws when the copy cannot be written.
void keepFileIn(UnsavedFiles::Journal& journal, const fs::path& base, const fs::path& keep,
                const std::string& key)
{
    noteFolders(journal, base, key, false);
    if (journal.files.count(key))
        return;
    UnsavedFiles::Journal::File file;
    if (const std::optional<std::string> bytes = bytesOf(base / fs::u8path(key))) {
        std::error_code error;
        fs::create_directories(keep / kCopies, error);
        const unsigned copy = journal.nextCopy++;
        writeFileAtomically((keep / kCopies / std::to_string(copy)).u8string(), *bytes);
        file.copy = copy;
        file.kept = digestOfBytes(*bytes);
    }
    journal.files.emplace(key, std::move(file));
}

void addWritten(UnsavedFiles::Journal::File& file, const Digest& now)
{
    if (std::find(file.written.begin(), file.written.end(), now) == file.written.end())
        file.written.push_back(now);
    file.pending = false;
}

} // namespace

void UnsavedFiles::keepFile(const std::string& path)
{
    const std::optional<std::string> key = keyOf(path);
    if (!key)
        return;
    const fs::path base = fs::u8path(mFolder);
    update([&](Journal& journal) {
        keepFileIn(journal, base, fs::u8path(mKeep), *key);
        journal.files[*key].pending = true;
    });
}

void UnsavedFiles::keepFolder(const std::string& path)
{
    const std::optional<std::string> key = keyOf(path);
    if (!key)
        return;
    const fs::path base = fs::u8path(mFolder);
    update([&](Journal& journal) {
        noteFolders(journal, base, *key, true);
        walk(
            base, *key, [&](const std::string& file) { keepFileIn(journal, base, fs::u8path(mKeep), file); },
            [&](const std::string& folder) {
                if (!journal.folders.count(folder))
                    journal.folders[folder] = {true, true, false};
            });
        journal.folders[*key].pending = true;
    });
}

void UnsavedFiles::wrote(const std::string& path)
{
    const std::optional<std::string> key = keyOf(path);
    if (!key)
        return;
    const fs::path base = fs::u8path(mFolder);
    update([&](Journal& journal) {
        noteFolders(journal, base, *key, false);
        for (auto& [folder, kept] : journal.folders)
            if (folder == *key || below(*key, folder))
                kept.written = isFolder(base / fs::u8path(folder));
        const auto folder = journal.folders.find(*key);
        if (!isFolder(base / fs::u8path(*key)) && folder == journal.folders.end()) {
            // A file: what stands there is the program's.
            addWritten(journal.files[*key], digestNow(base / fs::u8path(*key)));
            return;
        }
        // A folder: every file below it is the program's, those it removed included.
        if (folder != journal.folders.end())
            folder->second.pending = false;
        for (auto& [file, kept] : journal.files)
            if (below(file, *key))
                addWritten(kept, digestNow(base / fs::u8path(file)));
        for (auto& [below_, kept] : journal.folders)
            if (below(below_, *key))
                kept.written = isFolder(base / fs::u8path(below_));
        walk(
            base, *key,
            [&](const std::string& file) {
                if (!journal.files.count(file))
                    addWritten(journal.files[file], digestNow(base / fs::u8path(file)));
            },
            [&](const std::string& made) {
                if (!journal.folders.count(made))
                    journal.folders[made] = {false, true, false};
            });
    });
}

bool UnsavedFiles::remove(const std::string& path)
{
    const std::optional<std::string> key = keyOf(path);
    const fs::path place = fs::u8path(path);
    if (!key || !standsThere(place))
        return false;
    if (!mUnwritable.empty())
        throw std::runtime_error(mUnwritable);
    const fs::path base = fs::u8path(mFolder);
    std::error_code error;
    // A folder made since the save that holds only what the program wrote there has nothing to come back:
    // it goes at once, and its name is free again.
    const auto made = mJournal->folders.find(*key);
    if (mHeld && made != mJournal->folders.end() && !made->second.before && isFolder(place)) {
        bool onlyWritten = true;
        walk(
            base, *key,
            [&](const std::string& file) {
                const auto kept = mJournal->files.find(file);
                onlyWritten = onlyWritten && kept != mJournal->files.end() && !kept->second.copy &&
                              std::find(kept->second.written.begin(), kept->second.written.end(),
                                        digestNow(base / fs::u8path(file))) != kept->second.written.end();
            },
            [&](const std::string& folder) {
                const auto kept = mJournal->folders.find(folder);
                onlyWritten = onlyWritten && kept != mJournal->folders.end() && !kept->second.before;
            });
        if (onlyWritten) {
            fs::remove_all(place, error);
            if (error)
                return false;
            update([&](Journal& journal) {
                for (auto it = journal.files.begin(); it != journal.files.end();)
                    it = atOrBelow(it->first, *key) ? journal.files.erase(it) : std::next(it);
                for (auto it = journal.folders.begin(); it != journal.folders.end();)
                    it = atOrBelow(it->first, *key) ? journal.folders.erase(it) : std::next(it);
            });
            return true;
        }
    }
    if (!mHeld) {
        // Nothing is kept for a document that keeps nothing.
        fs::remove_all(place, error);
        return !error;
    }
    unsigned number = 0;
    update([&](Journal& journal) {
        noteFolders(journal, base, *key, false);
        number = journal.nextCopy++;
        journal.removed.emplace_back(*key, number);
    });
    fs::rename(place, fs::u8path(mKeep) / kRemoved / std::to_string(number), error);
    if (error) {
        logMessage("The folder \"" + path + "\" cannot be moved into \"" + mKeep + "\": " + error.message() +
                   ".");
        update([&](Journal& journal) { journal.removed.pop_back(); });
        return false;
    }
    return true;
}

bool UnsavedFiles::isRemoved(const std::string& path) const
{
    const std::optional<std::string> key = keyOf(path);
    if (!key)
        return false;
    return std::any_of(mJournal->removed.begin(), mJournal->removed.end(),
                       [&](const auto& removed) { return removed.first == *key; });
}

bool UnsavedFiles::changed() const
{
    const fs::path base = fs::u8path(mFolder);
    const Journal& journal = *mJournal;
    for (const auto& [key, file] : journal.files)
        if (journal.toRestore(base, key, file))
            return true;
    for (const auto& [key, folder] : journal.folders)
        if (journal.folderToChange(base, key, folder))
            return true;
    return std::any_of(journal.removed.begin(), journal.removed.end(), [this](const auto& removed) {
        return standsThere(fs::u8path(mKeep) / kRemoved / std::to_string(removed.second));
    });
}

void UnsavedFiles::commit(const std::string& bytes)
{
    if (mJournal->started) {
        // Should the program end while the document is written, the next load tells from the document
        // whether the save went through. A journal that cannot say so (a full disk) still tells it from a
        // document that differs from the last save's: the document's own write says what went wrong.
        try {
            update([&](Journal& journal) { journal.saving = digestOfBytes(bytes); });
        } catch (const std::runtime_error&) {
        }
    }
    try {
        writeFileAtomically(mDocumentFile, bytes);
    } catch (...) {
        if (mJournal->started) {
            try {
                update([](Journal& journal) { journal.saving.reset(); });
            } catch (const std::runtime_error&) {
                // The document is as it was: the journal's word on the save tells the next load no more.
            }
        }
        throw;
    }
    drop();
}

void UnsavedFiles::putBack()
{
    if (mJournal->started) {
        const std::vector<unsigned> stranded = mJournal->putBack(fs::u8path(mFolder), fs::u8path(mKeep));
        if (!stranded.empty()) {
            // What could not come back stays in the keep, out of the journal: the next copies take other
            // numbers.
            const unsigned next = mJournal->nextCopy;
            std::error_code error;
            fs::remove(fs::u8path(mKeep) / kJournalFile, error);
            fs::remove_all(fs::u8path(mKeep) / kCopies, error);
            *mJournal = Journal();
            mJournal->nextCopy = next;
            return;
        }
    }
    drop();
}

void UnsavedFiles::drop()
{
    if (mJournal->started) {
        std::error_code error;
        const fs::path keep = fs::u8path(mKeep);
        // The journal first: without it, what stays of the keep puts nothing back.
        fs::remove(keep / kJournalFile, error);
        fs::remove_all(keep / kCopies, error);
        fs::remove_all(keep / kRemoved, error);
    }
    const unsigned next = mJournal->nextCopy;
    *mJournal = Journal();
    mJournal->nextCopy = next;
}

} // namespace qem
