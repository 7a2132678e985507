#include "platform/Ini.h"

#include "platform/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const char x = LowerAscii(a[i]);
        const char y = LowerAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAscii(c);
    return lower;
}

namespace {



// One line of the text: [begin, end) is its content, next is where the following line
// starts (end plus the length of its line break, which may be none at the end of text).
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    bool HasBreak() const { return next > end; }
};

// Line breaks are CR LF, LF or a lone CR.
Line LineAt(std::string_view text, std::size_t begin) {
    Line line;
    line.begin = begin;
    std::size_t i = begin;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    line.end = i;
    if (i < text.size()) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
    }
    line.next = i;
    return line;
}

std::size_t FirstLineStart(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

struct Lookup {
    bool sectionFound = false;
    // Last header or entry line of the first matching section: new keys go after it.
    Line anchor;
    bool keyFound = false;
    Line keyLine;
    std::size_t keyBegin = 0;  // offset of the key's first byte in keyLine
    std::string_view keyName;  // as the file spells it
    std::string_view value;
};

Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
    Lookup found;
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t pos = FirstLineStart(text); pos < text.size();) {
        Line line = LineAt(text, pos);
        pos = line.next;
        std::string_view content = text.substr(line.begin, line.end - line.begin);
        std::string_view trimmed = TrimBlanks(content);
        if (trimmed.empty() || trimmed.front() == ';') continue;
        if (trimmed.front() == '[') {
            std::string_view name = trimmed.substr(1);
            name = TrimBlanks(name.substr(0, name.find(']')));
            inSection = EqualNoCase(name, section);
            inFirstSection = inSection && !found.sectionFound;
            if (inFirstSection) {
                found.sectionFound = true;
                found.anchor = line;
            }
            continue;
        }
        if (!inSection) continue;
        std::size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view name = TrimBlanks(trimmed.substr(0, equals));
        if (name.empty()) continue;
        if (inFirstSection) found.anchor = line;
        if (!found.keyFound && EqualNoCase(name, key)) {
            found.keyFound = true;
            found.keyLine = line;
            found.keyBegin = static_cast<std::size_t>(name.data() - text.data()) - line.begin;
            found.keyName = name;
            found.value = TrimBlanks(trimmed.substr(equals + 1));
            // The anchor of the first section is still needed only when the key is not
            // found, so the scan may stop here.
            break;
        }
    }
    return found;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsQuoted(std::string_view value) {
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

std::string_view Unquote(std::string_view value) {
    return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

// The text that reads back as value.
std::string Quote(std::string_view value) {
    bool needed = IsQuoted(value) ||
                  (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back())));
    if (!needed) return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool IsWritableSection(std::string_view section) {
    return !section.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    return !key.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

// The file's own line break, so that an added line matches its neighbours.
std::string_view LineBreakOf(std::string_view text) {
    std::size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos) return "\r\n";
    if (text[i] == '\n') return "\n";
    if (i + 1 < text.size() && text[i + 1] == '\n') return "\r\n";
    return "\r";
}

}  // namespace

bool HasIniSection(std::string_view text, std::string_view section) {
    return Find(text, section, {}).sectionFound;
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    Lookup found = Find(text, TrimBlanks(section), TrimBlanks(key));
    if (!found.keyFound) return std::nullopt;
    return std::string(Unquote(found.value));
}

std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    if (!IsWritableSection(section) || !IsWritableKey(key)) return std::nullopt;
    const std::string written = Quote(value.substr(0, value.find_first_of("\r\n")));
    value = written;

    Lookup found = Find(text, section, key);
    std::string_view eol = LineBreakOf(text);
    std::string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (found.keyFound) {
        const Line& line = found.keyLine;
        out.append(text.substr(0, line.begin + found.keyBegin));
        out.append(found.keyName).append("=").append(value);
        out.append(text.substr(line.end));
        return out;
    }
    if (found.sectionFound) {
        const Line& anchor = found.anchor;
        if (anchor.HasBreak()) {
            out.append(text.substr(0, anchor.next));
            out.append(key).append("=").append(value).append(eol);
            out.append(text.substr(anchor.next));
        } else {
            out.append(text).append(eol);
            out.append(key).append("=").append(value).append(eol);
        }
        return out;
    }
    out.append(text);
    if (!text.empty()) {
        if (text.back() != '\n' && text.back() != '\r') out.append(eol);
        // A blank line between sections, unless the file already ends with one.
        Line last;
        for (std::size_t pos = FirstLineStart(text); pos < text.size();) {
            last = LineAt(text, pos);
            pos = last.next;
        }
        if (!TrimBlanks(text.substr(last.begin, last.end - last.begin)).empty()) out.append(eol);
    }
    out.append("[").append(section).append("]").append(eol);
    out.append(key).append("=").append(value).append(eol);
    return out;
}

std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return std::nullopt;
    return FindIniValue(bytes, section, key);
}

std::string ReadIniString(const std::string& path, std::string_view section,
                          std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value = ReadIniValue(path, section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
    std::string bytes;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // An existing file that cannot be read must not be replaced by a near-empty one.
        if (!ReadFileBytes(path, bytes)) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    std::optional<std::string> updated = SetIniValue(bytes, section, key, value);
    if (!updated) return false;
    if (*updated == bytes) return true;
    return WriteFileAtomically(path, *updated);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // Through a symbolic link the file it points to is replaced, not the link.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) return false;

    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    if (ok && existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    // The data must be on disk before the name points to it, or a crash could leave an
    // empty file under the old name.
    if (ok) ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace bw
