// Checks the room plans, copies them into the game folder and writes the built-in name lists.
//   hk_plans PATTERNS_DIR TERRAINS_DIR GAME_DIR GEN_ASSETS_DIR

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.hpp"

namespace fs = std::filesystem;

namespace {

// Both the number of lines in a plan and the number of codes in a line.
constexpr std::size_t plan_side = 8;
// Codes a shipped plan may hold: the empty cell and every code that places something.
constexpr const char* pattern_codes = "0gGLmHCSlXMRPDYyKI";
constexpr const char* terrain_codes = "0WSBbGC-";

// One kind of plan on its way through the program: main sets the accepted codes, read_folder fills
// the file names, and copy_folder and write_names work from those names.
struct Folder {
    std::string name;  // "Patterns" or "Terrains"
    const char* codes;
    const char* list;  // the name of the built-in list
    std::vector<std::string> names;
};

// The cast to unsigned char is needed because toupper is undefined for the negative values a plain
// char can have.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool fail(const fs::path& file, std::size_t line, const std::string& what) {
    std::cerr << file.string() << ':' << line << ": error: " << what << '\n';
    return false;
}

bool check_plan(const fs::path& file, const char* codes) {
    // Binary mode keeps carriage returns on every platform; the loop strips them itself, so LF and
    // CR LF plans pass alike.
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file, 0, "cannot read the plan");
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lines;
        // Blank lines after the eighth are let through, but a ninth line with content is an error.
        if (lines > plan_side) {
            if (line.empty()) continue;
            return fail(file, lines, "a plan has eight lines");
        }
        if (line.size() != plan_side) return fail(file, lines, "a plan line has eight codes");
        for (char c : line)
            if (!std::strchr(codes, c))
                return fail(file, lines, std::string("unknown cell code '") + c + "'");
    }
    // Here lines is the number of the last line read, or 0 for an empty file.
    if (lines < plan_side) return fail(file, lines, "a plan has eight lines");
    return true;
}

// Goes on after a bad file, so that one run reports the mistakes of the whole folder. Names of
// plans that failed the check are collected as well, which is why the caller must not use the list
// when the result is false.
bool read_folder(const fs::path& dir, Folder& folder) {
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::string name = entry.path().filename().string();
        if (name.front() == '.') continue;  // an editor's or a system's hidden file
        // The names are pasted into C++ string literals and listed one a line, so a quote, a
        // backslash or a line break would spoil the generated source or the list.
        if (name.find_first_of("\t\r\n\"\\") != std::string::npos) {
            ok = fail(entry.path(), 0, "a plan's name holds a tab, a line break, a quote or a backslash");
            continue;
        }
        // check_plan stands on the left of && so that it still runs once ok is false.
        ok = check_plan(entry.path(), folder.codes) && ok;
        folder.names.push_back(name);
    }
    // Sorted as the built-in lists are: by the names in capitals, character by character.
    std::sort(folder.names.begin(), folder.names.end(),
              [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    return ok;
}

// Copies just the collected names, replacing older copies, and stops at the first failure. Other
// files already in the target folder stay there.
bool copy_folder(const fs::path& from, const fs::path& to, const Folder& folder) {
    fs::create_directories(to);
    for (const auto& name : folder.names) {
        std::error_code error;
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, error);
        if (error) return fail(to / name, 0, "cannot copy the plan: " + error.message());
    }
    return true;
}

// Gives one literal per name, which the C++ compiler joins into a single string. For the names A
// and B the lines are "A\r\n" and "B": the last has no line end. The text starts with a space or a
// line break because write_names puts it straight after "return".
std::string literal(const std::vector<std::string>& names) {
    if (names.empty()) return " \"\"";
    std::ostringstream out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out << "\n    \"" << names[i] << (i + 1 < names.size() ? "\\r\\n\"" : "\"");
    return out.str();
}

/// The built-in name lists, for the game to use when it reads no folders.
void write_names(const fs::path& gen, const Folder& patterns, const Folder& terrains) {
    // The counts come from the same vectors as the lists below, so the two generated files agree.
    tool::write_if_changed(gen / "plan_names.hpp",
                           "#pragma once\n// Made by the build from assets/Patterns and assets/Terrains.\n\n"
                           "#include <string_view>\n\nnamespace hk::assets {\n\n"
                           "/// The shipped pattern names, one a line (CR LF between them).\n"
                           "std::string_view pattern_db();\n"
                           "/// The shipped terrain names, one a line (CR LF between them).\n"
                           "std::string_view terrain_db();\n\n"
                           "inline constexpr int pattern_files = " +
                               std::to_string(patterns.names.size()) +
                               ";\n"
                               "inline constexpr int terrain_files = " +
                               std::to_string(terrains.names.size()) +
                               ";\n\n"
                               "}  // namespace hk::assets\n");
    // The generated source includes its header as assets/plan_names.hpp, so the output folder has
    // to be reachable under that name when it is compiled.
    tool::write_if_changed(gen / "plan_names.cpp",
                           "// Made by the build from assets/Patterns and assets/Terrains.\n"
                           "#include \"assets/plan_names.hpp\"\n\nnamespace hk::assets {\n\n"
                           "std::string_view pattern_db() {\n    return" +
                               literal(patterns.names) +
                               ";\n}\n\n"
                               "std::string_view terrain_db() {\n    return" +
                               literal(terrains.names) +
                               ";\n}\n\n"
                               "}  // namespace hk::assets\n");
}

}  // namespace

// Exit code 2 means wrong usage, 1 a bad plan or a failed write, and 0 success.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: hk_plans PATTERNS_DIR TERRAINS_DIR GAME_DIR GEN_ASSETS_DIR\n";
        return 2;
    }
    Folder patterns{"Patterns", pattern_codes, "pattern_db", {}};
    Folder terrains{"Terrains", terrain_codes, "terrain_db", {}};
    bool ok = read_folder(argv[1], patterns);
    // The second folder is read even when the first had errors, so both are reported before the
    // program stops. Nothing is copied or generated until both pass.
    ok = read_folder(argv[2], terrains) && ok;
    if (!ok) return 1;
    if (!copy_folder(argv[1], fs::path(argv[3]) / patterns.name, patterns) ||
        !copy_folder(argv[2], fs::path(argv[3]) / terrains.name, terrains))
        return 1;

    fs::path gen = argv[4];
    try {
        write_names(gen, patterns, terrains);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
