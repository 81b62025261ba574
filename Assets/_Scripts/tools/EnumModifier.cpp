#include "tools/EnumModifier.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/Log.h"

namespace Kestrum::_Core::Helpers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ScriptsFolder = "Assets/_Scripts/";

bool Contains(const std::string& line, std::string_view text) {
    return line.find(text) != std::string::npos;
}

bool IsClosingLine(const std::string& line) {
    return line == "}" || line == "};";
}

// Lines that are not items: braces, the declaration (C# "public enum", C++ "enum class" / "enum") and blanks.
bool IsItemLine(const std::string& line) {
    return !line.empty() && !Contains(line, "{") && !Contains(line, "}") && !Contains(line, "public enum") &&
           !Contains(line, "enum ");
}

std::string CleanItem(std::string line) {
    for (size_t at; (at = line.find("  ")) != std::string::npos;)
        line.erase(at, 2);
    std::erase(line, ',');
    return line;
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

std::string LayoutProblem(const std::vector<std::string>& lines) {
    if (lines.size() < 2) return "it has fewer than two lines";
    if (lines.back().empty()) return "it ends with an empty line";
    if (!IsClosingLine(lines.back())) return "its last line is not the enumeration's closing brace";
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (Contains(lines[i], "}")) return "text follows the enumeration's closing brace";
    return {};
}

bool WriteReplacing(const fs::path& path, const std::vector<std::string>& lines) {
    // Into a file beside the original, which replaces it only once complete: an interrupted write never leaves
    // half a source file behind.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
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
    if (newItemName.empty()) {
        eng::Log::Error("The new enum item needs a name");
        return false;
    }

    std::vector<std::string> lines;
    {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        if (in.bad()) {
            eng::Log::Error("The enum file could not be read: " + path.generic_string());
            return false;
        }
    }
    if (const std::string problem = LayoutProblem(lines); !problem.empty()) {
        eng::Log::Error("The enum file does not have the expected layout (" + problem + "): " + path.generic_string());
        return false;
    }

    bool hasItems = false;
    for (const std::string& line : lines) {
        if (!IsItemLine(line)) continue;
        hasItems = true;
        if (CleanItem(line) == newItemName) {
            eng::Log::Error("Enum already has this item!");
            return false;
        }
    }

    const size_t n = lines.size();
    // Only an existing item takes a comma; with none yet, the line before the brace is the opening brace.
    if (hasItems && !Contains(lines[n - 2], ",")) lines[n - 2] += ",";
    const std::string closing = lines[n - 1];
    lines[n - 1] = "    " + newItemName;
    lines.push_back(closing);

    if (!WriteReplacing(path, lines)) {
        eng::Log::Error("The enum file could not be written: " + path.generic_string());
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
