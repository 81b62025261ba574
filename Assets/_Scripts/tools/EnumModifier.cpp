#include "tools/EnumModifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/Log.h"

namespace Kestrum::_Core::Helpers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ScriptsFolder = "Assets/_Scripts/";
// Source files are small; a larger one is not an enumeration someone edits by hand.
constexpr size_t MaxFileBytes = 4u << 20;

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Whether `target` lies inside `root` once both are resolved, symbolic links included.
bool IsInside(const fs::path& root, const fs::path& target) {
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path realTarget = fs::weakly_canonical(target, ec);
    if (ec) return false;
    auto r = realRoot.begin();
    auto t = realTarget.begin();
    for (; r != realRoot.end(); ++r, ++t)
        if (t == realTarget.end() || *r != *t) return false;
    return t != realTarget.end();
}

// The item name for a message: control characters and bytes outside ASCII as \xNN, so a newline or broken UTF-8
// shows as what it is.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

enum class Language { CSharp, Cpp };

const char* LanguageName(Language language) {
    return language == Language::CSharp ? "C#" : "C++";
}

bool LanguageOf(const fs::path& file, Language& language) {
    const std::string ext = file.extension().string();
    if (ext == ".cs") {
        language = Language::CSharp;
        return true;
    }
    for (const char* cpp : {".h", ".hh", ".hpp", ".hxx", ".cpp", ".cc", ".cxx", ".inl"})
        if (ext == cpp) {
            language = Language::Cpp;
            return true;
        }
    return false;
}

bool IsReservedWord(std::string_view word, Language language) {
    static constexpr std::string_view CSharp[] = {
        "abstract", "as",      "base",    "bool",       "break",    "byte",     "case",      "catch",     "char",
        "checked",  "class",   "const",   "continue",   "decimal",  "default",  "delegate",  "do",        "double",
        "else",     "enum",    "event",   "explicit",   "extern",   "false",    "finally",   "fixed",     "float",
        "for",      "foreach", "goto",    "if",         "implicit", "in",       "int",       "interface", "internal",
        "is",       "lock",    "long",    "namespace",  "new",      "null",     "object",    "operator",  "out",
        "override", "params",  "private", "protected",  "public",   "readonly", "ref",       "return",    "sbyte",
        "sealed",   "short",   "sizeof",  "stackalloc", "static",   "string",   "struct",    "switch",    "this",
        "throw",    "true",    "try",     "typeof",     "uint",     "ulong",    "unchecked", "unsafe",    "ushort",
        "using",    "virtual", "void",    "volatile",   "while"};
    static constexpr std::string_view Cpp[] = {
        "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
        "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
        "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
        "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
        "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
        "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
        "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
        "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
        "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
        "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
        "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
        "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
        "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
        "xor_eq"};
    if (language == Language::CSharp) return std::find(std::begin(CSharp), std::end(CSharp), word) != std::end(CSharp);
    return std::find(std::begin(Cpp), std::end(Cpp), word) != std::end(Cpp);
}

// Why `name` cannot be an enumeration item in `language`, or empty when it can. Only ASCII identifiers are taken:
// both languages allow more, but a name that needs more is not one a level designer types for a HUD element.
std::string NameProblem(std::string_view name, Language language) {
    if (name.empty()) return "it is empty";
    for (unsigned char c : name)
        if (c >= 0x80) return "it holds a byte outside ASCII (only letters A-Z and a-z, digits and _ are taken)";
    for (char c : name)
        if (!IsIdentifierChar(c))
            return std::string("it holds '") + Printable(std::string_view(&c, 1)) +
                   "', and an item name is only letters, digits and _";
    if (!IsIdentifierStart(name.front())) return "it starts with a digit";
    if (IsReservedWord(name, language)) return std::string("it is a reserved word of ") + LanguageName(language);
    if (language == Language::Cpp && (name.find("__") != std::string_view::npos ||
                                      (name.size() > 1 && name[0] == '_' && name[1] >= 'A' && name[1] <= 'Z')))
        return "names with a double underscore or an underscore and a capital letter are reserved in C++";
    return {};
}

struct Token {
    size_t begin = 0;
    size_t end = 0;
    std::string_view text;
    bool IsIdentifier() const { return !text.empty() && IsIdentifierStart(text.front()); }
};

// The file's tokens as far as finding an enumeration needs them: identifiers (with digits) and single characters;
// comments, string and character literals and preprocessor lines are skipped. `comments` gets the byte ranges of
// the comments, so an edit can tell when a line ends inside one.
bool Tokenize(std::string_view text, std::vector<Token>& tokens, std::vector<std::pair<size_t, size_t>>& comments,
              std::string& problem) {
    size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (c == '#' && lineStart) {
            // A directive runs to the end of the line, with backslash continuations.
            while (i < text.size() && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const size_t start = i;
            while (i < text.size() && text[i] != '\n')
                ++i;
            comments.emplace_back(start, i);
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos) {
                problem = "a comment is never closed";
                return false;
            }
            comments.emplace_back(i, close + 2);
            i = close + 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < text.size() && text[j] != c && text[j] != '\n') {
                if (text[j] == '\\') ++j;
                ++j;
            }
            if (j >= text.size() || text[j] != c) {
                problem = "a quoted text is never closed";
                return false;
            }
            i = j + 1;
            continue;
        }
        Token token;
        token.begin = i;
        if (IsIdentifierChar(c)) {
            while (i < text.size() && IsIdentifierChar(text[i]))
                ++i;
        } else {
            ++i;
        }
        token.end = i;
        token.text = text.substr(token.begin, token.end - token.begin);
        tokens.push_back(token);
    }
    return true;
}

// One enumeration with a body: the tokens of its braces and the items between them.
struct Enumeration {
    std::string name;
    size_t keyword = 0;
    size_t open = 0;
    size_t close = 0;
    struct Item {
        std::string name;
        size_t first = 0;
        size_t last = 0;
    };
    std::vector<Item> items;
    // The comma after the last item, when the list ends with one.
    size_t trailingComma = 0;
    bool hasTrailingComma = false;
};

bool FindEnumerations(const std::vector<Token>& tokens, std::vector<Enumeration>& found, std::string& problem) {
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].text != "enum") continue;
        Enumeration e;
        e.keyword = k;
        size_t at = k + 1;
        if (at < tokens.size() && (tokens[at].text == "class" || tokens[at].text == "struct")) ++at;
        if (at < tokens.size() && tokens[at].IsIdentifier()) e.name = std::string(tokens[at++].text);
        // An underlying type runs up to the brace; a semicolon first makes it a declaration without a body.
        while (at < tokens.size() && tokens[at].text != "{" && tokens[at].text != ";" && tokens[at].text != "}" &&
               tokens[at].text != "(")
            ++at;
        if (at >= tokens.size() || tokens[at].text != "{") continue;
        e.open = at;
        int depth = 0;
        size_t close = at + 1;
        for (; close < tokens.size(); ++close) {
            if (tokens[close].text == "{" || tokens[close].text == "(" || tokens[close].text == "[") ++depth;
            if (tokens[close].text == ")" || tokens[close].text == "]") --depth;
            if (tokens[close].text == "}") {
                if (depth == 0) break;
                --depth;
            }
        }
        if (close >= tokens.size()) {
            problem = "the enumeration " + e.name + " is never closed";
            return false;
        }
        e.close = close;
        // Items are split at the commas outside brackets; each starts with its name, after any attributes.
        size_t segment = at + 1;
        depth = 0;
        for (size_t t = at + 1; t <= close; ++t) {
            if (t < close) {
                const std::string_view s = tokens[t].text;
                if (s == "(" || s == "[") ++depth;
                if (s == ")" || s == "]") --depth;
                if (depth > 0 || s != ",") continue;
            }
            size_t first = segment;
            // Attributes before the name ([Description("..")] in C#, [[deprecated]] in C++).
            while (first < t && tokens[first].text == "[") {
                int nest = 0;
                for (; first < t; ++first) {
                    if (tokens[first].text == "[") ++nest;
                    if (tokens[first].text == "]" && --nest == 0) break;
                }
                ++first;
            }
            if (first < t) {
                if (!tokens[first].IsIdentifier()) {
                    problem = "the enumeration " + e.name + " holds an item that does not start with a name";
                    return false;
                }
                e.items.push_back({std::string(tokens[first].text), first, t - 1});
                e.hasTrailingComma = false;
            } else if (t < close) {
                problem = "the enumeration " + e.name + " has an empty item between commas";
                return false;
            }
            if (t < close) {
                e.trailingComma = t;
                e.hasTrailingComma = true;
            }
            segment = t + 1;
        }
        found.push_back(std::move(e));
        k = close;
    }
    return true;
}

size_t LineStart(std::string_view text, size_t at) {
    while (at > 0 && text[at - 1] != '\n')
        --at;
    return at;
}

// The end of the line holding `at`, before its line break.
size_t LineEnd(std::string_view text, size_t at) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at && text[end - 1] == '\r') --end;
    return end;
}

std::string IndentOf(std::string_view text, size_t at) {
    const size_t start = LineStart(text, at);
    size_t end = start;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t'))
        ++end;
    return std::string(text.substr(start, end - start));
}

// The line break the file uses: CRLF when most of its lines end so.
std::string LineBreakOf(std::string_view text) {
    size_t crlf = 0, lf = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') (i > 0 && text[i - 1] == '\r' ? crlf : lf)++;
    return crlf > lf ? "\r\n" : "\n";
}

// The text with `name` added as the last item of `e`, changing nothing outside the enumeration's body.
bool AddItem(std::string& text, const std::vector<Token>& tokens,
             const std::vector<std::pair<size_t, size_t>>& comments, const Enumeration& e, const std::string& name,
             std::string& problem) {
    const std::string_view view(text);
    const size_t closeAt = tokens[e.close].begin;
    // The place after which the new item goes: the last item (or its trailing comma), or the opening brace.
    size_t anchor = tokens[e.open].end;
    if (!e.items.empty()) anchor = tokens[e.hasTrailingComma ? e.trailingComma : e.items.back().last].end;
    const bool sameLine = view.substr(anchor, closeAt - anchor).find('\n') == std::string_view::npos;

    std::vector<std::pair<size_t, std::string>> inserts;
    const bool needsComma = !e.items.empty() && !e.hasTrailingComma;
    if (sameLine) {
        // A one-line enumeration grows on its line.
        if (needsComma)
            inserts.emplace_back(anchor, ", " + name);
        else if (e.items.empty())
            inserts.emplace_back(anchor, " " + name + (view[anchor] == ' ' ? "" : " "));
        else
            inserts.emplace_back(anchor, " " + name + ",");
    } else {
        if (needsComma) inserts.emplace_back(tokens[e.items.back().last].end, ",");
        const size_t lineEnd = LineEnd(view, anchor);
        for (const auto& [begin, end] : comments)
            if (begin < lineEnd && end > lineEnd) {
                problem = "a comment runs on from the line of the last item";
                return false;
            }
        std::string indent;
        if (!e.items.empty())
            indent = IndentOf(view, tokens[e.items.back().first].begin);
        else {
            const std::string outer = IndentOf(view, tokens[e.keyword].begin);
            indent = outer + (outer.find('\t') != std::string::npos ? "\t" : "    ");
        }
        inserts.emplace_back(lineEnd, LineBreakOf(view) + indent + name);
    }
    // Front to back, in the order made where two share a place (the comma before the new line).
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string result;
    size_t copied = 0;
    for (const auto& [at, what] : inserts) {
        result.append(text, copied, at - copied);
        result += what;
        copied = at;
    }
    result.append(text, copied, std::string::npos);
    text = std::move(result);
    return true;
}

bool ReadWhole(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > MaxFileBytes) {
            errno = EFBIG;
            return false;
        }
    }
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes `text` into a new file beside `path` that replaces it only once complete, so an interrupted write never
// leaves half a source file behind. The new file gets a unique name and is created exclusively: nothing that
// was there before (a stale copy, a link somewhere else) is opened or followed. It takes the original's mode.
std::string WriteReplacing(const fs::path& path, std::string_view text, mode_t mode) {
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return std::string("no temporary file could be made beside it: ") + std::strerror(errno);
    std::string problem;
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) problem = std::strerror(errno);
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    if (problem.empty() && ::rename(pattern.c_str(), path.c_str()) != 0) problem = std::strerror(errno);
    if (!problem.empty()) ::unlink(pattern.c_str());
    return problem;
}

} // namespace

bool EnumModifier::TryAddToEnum() {
    const fs::path relative(filePathInScriptsFolder);
    const fs::path path = fs::path(ScriptsFolder) / relative;
    if (relative.is_absolute() || !IsInside(ScriptsFolder, path)) {
        eng::Log::Error("The provided file path leaves Assets/_Scripts/: " + filePathInScriptsFolder);
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        eng::Log::Error("The provided file path could not be found!");
        return false;
    }
    // A link inside the folder to a file inside it: the file it points at is edited, and the link stays a link.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        target = fs::canonical(path, ec);
        if (ec) {
            eng::Log::Error("The provided file path could not be found!");
            return false;
        }
        eng::Log::Info(path.generic_string() + " is a link: editing the file it points at, " + target.generic_string());
    }
    Language language = Language::Cpp;
    if (!LanguageOf(target, language)) {
        eng::Log::Error("The enum file is not a C# (.cs) or C++ (.h, .hpp, .cpp) source file: " +
                        path.generic_string());
        return false;
    }
    if (newItemName.empty()) {
        eng::Log::Error("The new enum item needs a name");
        return false;
    }
    if (const std::string problem = NameProblem(newItemName, language); !problem.empty()) {
        eng::Log::Error("The new enum item \"" + Printable(newItemName) + "\" is not a " + LanguageName(language) +
                        " identifier: " + problem);
        return false;
    }

    std::string text;
    struct stat info {};
    {
        const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadWhole(fd, text)) {
            const std::string reason = fd >= 0 && !S_ISREG(info.st_mode) ? "not a regular file" : std::strerror(errno);
            if (fd >= 0) ::close(fd);
            eng::Log::Error("The enum file could not be read (" + reason + "): " + path.generic_string());
            return false;
        }
        ::close(fd);
    }

    // A byte-order mark stays where it is; it only has to be passed over when reading.
    const size_t bom = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<Token> tokens;
    std::vector<std::pair<size_t, size_t>> comments;
    std::vector<Enumeration> enums;
    std::string problem;
    const std::string_view body = std::string_view(text).substr(bom);
    if (Tokenize(body, tokens, comments, problem) && FindEnumerations(tokens, enums, problem)) {
        if (enums.empty())
            problem = "it declares no enumeration";
        else if (enums.size() > 1)
            problem = "it declares " + std::to_string(enums.size()) +
                      " enumerations, and the tool edits a file "
                      "with one";
    }
    if (!problem.empty()) {
        eng::Log::Error("The enum file does not have the expected layout (" + problem + "): " + path.generic_string());
        return false;
    }
    const Enumeration& e = enums.front();
    for (const Enumeration::Item& item : e.items)
        if (item.name == newItemName) {
            eng::Log::Error("Enum already has this item!");
            return false;
        }

    std::string edited(body);
    if (!AddItem(edited, tokens, comments, e, newItemName, problem)) {
        eng::Log::Error("The enum file does not have the expected layout (" + problem + "): " + path.generic_string());
        return false;
    }
    edited.insert(0, text.substr(0, bom));
    if (const std::string failed = WriteReplacing(target, edited, info.st_mode & 07777); !failed.empty()) {
        eng::Log::Error("The enum file could not be written (" + failed + "): " + path.generic_string());
        return false;
    }
    eng::Log::Info(newItemName + " has been added to the enum!");
    return true;
}

void EnumModifier::Reflect(eng::TypeBuilder<EnumModifier>& type) {
    type.Field("filePathInScriptsFolder", &EnumModifier::filePathInScriptsFolder)
        .Field("newItemName", &EnumModifier::newItemName);
}

} // namespace Kestrum::_Core::Helpers
