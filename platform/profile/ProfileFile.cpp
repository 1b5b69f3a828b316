/*
 * Keeps a profile (INI) file as its raw lines and answers every query by parsing those lines
 * again, so comments, malformed lines and spelling survive any edit. parse fills lines_.
 * findSection and findKey locate the first case-insensitive match by index, and the getters and
 * setters read or splice lines_ at those indices. load fills lines_ from path_ and save writes
 * text() back through writeFileAtomically. updateProfile runs load, a caller's change and save
 * while holding a FileLock, so writers take turns.
 */
#include "platform/profile/ProfileFile.h"
#include "platform/files/TextFile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace ravlin::platform {

namespace {

// Case folding of ASCII and of the Windows-1252 capitals, as the profile functions compare names.
unsigned char foldByte(unsigned char c)
{
    // ASCII capitals move up by 32, so 'A' becomes 'a'. Any byte that is not a capital comes back
    // unchanged, so digits and punctuation still compare exactly.
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool sameName(std::string_view a, std::string_view b)
{
    // Folding maps one byte to one byte, so different lengths can never match. Nothing is trimmed
    // here; callers trim where blanks should not count.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldByte(static_cast<unsigned char>(a[i])) != foldByte(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view trim(std::string_view s)
{
    // Only space and tab count as blanks. parse has already removed a trailing CR, and other
    // control bytes stay part of the text.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name or key
    std::string_view value;  // entry value, trimmed
};

// Classifies one stored line without changing it. Blank and ';' lines are Other. Text after a
// header's first ']' is ignored, so "[ A ]x" is section "A". A key ends at the first '=', so
// "Eq=a=b=c" has value "a=b=c". The returned views point into raw.
ParsedLine parseLine(std::string_view raw)
{
    ParsedLine p;
    const std::string_view t = trim(raw);
    if (t.empty() || t.front() == ';') return p;
    if (t.front() == '[') {
        const auto close = t.find(']');
        if (close == std::string_view::npos) return p;  // malformed header: kept, not a section
        p.kind = LineKind::Section;
        p.name = trim(t.substr(1, close - 1));
        return p;
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return p;
    const std::string_view key = trim(t.substr(0, eq));
    if (key.empty()) return p;
    p.kind = LineKind::Entry;
    p.name = key;
    p.value = trim(t.substr(eq + 1));
    return p;
}

std::string_view unquote(std::string_view v)
{
    // Strips one pair only when both ends hold the same quote and the size is at least 2. 'x'
    // becomes x, while "open with no closing quote is returned whole.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool hasLineBreak(std::string_view s)
{
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

void setError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}

}  // namespace

// Section range: [header index + 1, end) of the first section with that name.
struct SectionRange {
    // Index of the header line itself, kept so removeSection can erase the header together with
    // the body [begin, end).
    std::size_t header;
    std::size_t begin;
    std::size_t end;
};

// Returns the first matching header. Later headers with the same name are never searched, and
// lines before the first header belong to no section, so both are out of reach.
static std::optional<SectionRange> findSection(const std::vector<std::string>& lines,
                                               std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine p = parseLine(lines[i]);
        if (p.kind == LineKind::Section && sameName(p.name, trim(section))) {
            std::size_t j = i + 1;
            while (j < lines.size() && parseLine(lines[j]).kind != LineKind::Section) ++j;
            return SectionRange{i, i + 1, j};
        }
    }
    return std::nullopt;
}

static std::optional<std::size_t> findKey(const std::vector<std::string>& lines,
                                          const SectionRange& range, std::string_view key)
{
    // Searches only this section's body and stops at the first match, so with Dup=first followed
    // by dup=second the result is the Dup line.
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const ParsedLine p = parseLine(lines[i]);
        if (p.kind == LineKind::Entry && sameName(p.name, trim(key))) return i;
    }
    return std::nullopt;
}

bool ProfileFile::sameName(std::string_view a, std::string_view b)
{
    return platform::sameName(a, b);
}

bool ProfileFile::validSectionName(std::string_view section)
{
    const std::string_view t = trim(section);
    return !t.empty() && !hasLineBreak(section) && t.find(']') == std::string_view::npos;
}

bool ProfileFile::validKeyName(std::string_view key)
{
    const std::string_view t = trim(key);
    return !t.empty() && !hasLineBreak(key) && t.find('=') == std::string_view::npos &&
           t.front() != '[' && t.front() != ';';
}

bool ProfileFile::validValue(std::string_view value) { return !hasLineBreak(value); }

// Splits on LF and drops one CR before it, so LF and CRLF files give the same lines. A final line
// end adds no empty line: "a", LF, "b", LF gives the same two lines as "a", LF, "b". An empty text
// gives no lines.
void ProfileFile::parse(std::string_view text)
{
    lines_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = end == std::string_view::npos ? text.substr(start)
                                                              : text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// Every line, the last included, gets CRLF, so a file read without a final line end is written
// with one.
std::string ProfileFile::text() const
{
    std::string out;
    for (const std::string& l : lines_) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Clears lines_ first so that any failure leaves an empty profile. stat tells a missing file
// (ENOENT, or ENOTDIR when a path component is a plain file) apart from other failures. A folder
// passes stat, so its error comes from readTextFile.
bool ProfileFile::load(std::string* error)
{
    lines_.clear();
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;  // no file yet: empty profile
        setError(error, path_ + ": " + std::strerror(errno));
        return false;
    }
    std::string bytes;
    if (!readTextFile(path_, bytes, error)) return false;
    parse(bytes);
    return true;
}

// lockHeld only passes through to the atomic writer. updateProfile sets it because it already
// holds this file's lock.
bool ProfileFile::save(std::string* error, bool lockHeld) const
{
    if (path_.empty()) {
        setError(error, "profile has no file name");
        return false;
    }
    AtomicFile::Options options;
    options.lockHeld = lockHeld;
    return writeFileAtomically(path_, text(), error, options);
}

bool ProfileFile::hasSection(std::string_view section) const
{
    const std::vector<std::string>& raw = lines_;
    return findSection(raw, section).has_value();
}

bool ProfileFile::hasKey(std::string_view section, std::string_view key) const
{
    return value(section, key).has_value();
}

// Header names in file order. A header that case-folds to an earlier one is dropped, so only the
// first spelling is reported.
std::vector<std::string> ProfileFile::sectionNames() const
{
    std::vector<std::string> names;
    for (const std::string& l : lines_) {
        const ParsedLine p = parseLine(l);
        if (p.kind != LineKind::Section) continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return sameName(n, p.name); });
        if (!seen) names.emplace_back(p.name);
    }
    return names;
}

std::vector<std::string> ProfileFile::keyNames(std::string_view section) const
{
    const std::vector<std::string>& raw = lines_;
    std::vector<std::string> names;
    const auto range = findSection(raw, section);
    if (!range) return names;
    for (std::size_t i = range->begin; i < range->end; ++i) {
        const ParsedLine p = parseLine(raw[i]);
        if (p.kind != LineKind::Entry) continue;
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string& n) { return sameName(n, p.name); });
        if (!seen) names.emplace_back(p.name);
    }
    return names;
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const
{
    const std::vector<std::string>& raw = lines_;
    const auto range = findSection(raw, section);
    if (!range) return std::nullopt;
    const auto at = findKey(raw, *range, key);
    if (!at) return std::nullopt;
    // The line is parsed again for its trimmed value and one pair of enclosing quotes is removed.
    // Blanks inside quotes survive; outer blanks do not.
    return std::string(unquote(parseLine(raw[*at]).value));
}

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const
{
    auto v = value(section, key);
    return v ? *v : std::string(defaultValue);
}

// A present key always yields a number: "12abc" gives 12, and "abc" or an empty value gives 0, not
// the default.
std::int32_t ProfileFile::getInt(std::string_view section, std::string_view key,
                                 std::int32_t defaultValue) const
{
    const auto v = value(section, key);
    if (!v) return defaultValue;
    std::string_view s = trim(*v);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    std::int64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // The limit is INT32_MAX + 1 so that "-2147483648" reaches 2147483648 and negates to
        // exactly INT32_MIN. Stopping once past it keeps n well inside int64.
        if (n > static_cast<std::int64_t>(INT32_MAX) + 1) break;
    }
    if (negative) n = -n;
    // For "99999999999" the tenth digit gives 9999999999, which passes the limit. The loop stops,
    // and the clamp gives INT32_MAX, or INT32_MIN with a minus sign.
    n = std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX);
    return static_cast<std::int32_t>(n);
}

// Validation comes first, so a refused call changes nothing. raw aliases lines_, so the indices
// found below hold only until lines_ is edited; each branch edits once and returns.
bool ProfileFile::setString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!validSectionName(section) || !validKeyName(key) || !validValue(value)) return false;
    const std::vector<std::string>& raw = lines_;

    const auto range = findSection(raw, section);
    if (!range) {
        lines_.push_back("[" + std::string(trim(section)) + "]");
        lines_.push_back(std::string(trim(key)) + "=" + std::string(value));
        return true;
    }
    if (const auto at = findKey(raw, *range, key)) {
        // Keep the file's own spelling of the key.
        lines_[*at] = std::string(parseLine(raw[*at]).name) + "=" + std::string(value);
        return true;
    }
    // After the section's last non-blank line, so a blank separator stays before the next one.
    std::size_t insertAt = range->begin;
    // In a body of Port=1, garbage line, Speed=9600 and a blank, the insert point ends after
    // Speed. A body with no non-blank line gets the key right after the header.
    for (std::size_t i = range->begin; i < range->end; ++i) {
        if (!trim(raw[i]).empty()) insertAt = i + 1;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  std::string(trim(key)) + "=" + std::string(value));
    return true;
}

bool ProfileFile::setInt(std::string_view section, std::string_view key, std::int64_t value)
{
    return setString(section, key, std::to_string(value));
}

// Erases only the first matching entry. A later duplicate key then becomes the one value finds. A
// missing section or key changes nothing.
void ProfileFile::removeKey(std::string_view section, std::string_view key)
{
    const std::vector<std::string>& raw = lines_;
    const auto range = findSection(raw, section);
    if (!range) return;
    if (const auto at = findKey(raw, *range, key))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
}

// Erases only the first section of that name. A later section with the same name stays and becomes
// the one found.
void ProfileFile::removeSection(std::string_view section)
{
    const std::vector<std::string>& raw = lines_;
    const auto range = findSection(raw, section);
    if (!range) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
}

std::string getProfileString(const std::string& path, std::string_view section,
                             std::string_view key, std::string_view defaultValue)
{
    ProfileFile f(path);
    if (!f.load()) return std::string(defaultValue);
    return f.getString(section, key, defaultValue);
}

std::int32_t getProfileInt(const std::string& path, std::string_view section,
                           std::string_view key, std::int32_t defaultValue)
{
    ProfileFile f(path);
    if (!f.load()) return defaultValue;
    return f.getInt(section, key, defaultValue);
}

// The lock is taken before load and held through save, so no other updateProfile can write between
// this read and this write. A refusing change stops before save, leaving the file as it was.
bool updateProfile(const std::string& path, const std::function<bool(ProfileFile&)>& change,
                   std::string* error)
{
    FileLock lock;
    if (!lock.acquire(AtomicFile::resolveTarget(path), error)) return false;
    ProfileFile f(path);
    if (!f.load(error)) return false;
    if (!change(f)) {
        setError(error, "section, key or value cannot be stored in a profile file");
        return false;
    }
    return f.save(error, true);
}

bool writeProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, std::string* error)
{
    return updateProfile(
        path, [&](ProfileFile& f) { return f.setString(section, key, value); }, error);
}

bool deleteProfileKey(const std::string& path, std::string_view section, std::string_view key,
                      std::string* error)
{
    return updateProfile(path, [&](ProfileFile& f) {
        f.removeKey(section, key);
        return true;
    }, error);
}

bool deleteProfileSection(const std::string& path, std::string_view section, std::string* error)
{
    return updateProfile(path, [&](ProfileFile& f) {
        f.removeSection(section);
        return true;
    }, error);
}

}  // namespace ravlin::platform
