// Builds the shipped language file Locale.ini and the built-in English table from assets/texts.
//
//   hk_texts <source folder> <Locale.ini> <generated assets folder>

#include <filesystem>
#include <iostream>
#include <string>

#include "common/files.hpp"
#include "text_source.hpp"

namespace {

namespace fs = std::filesystem;
using hk::texts::Language;
using tool::write_if_changed;

// One section, one key per language name; the value runs unquoted to the end of its line.
std::string locale_ini(const std::vector<Language>& languages) {
    std::string ini = "[Texts]\n";
    for (const Language& language : languages) {
        std::string value = hk::texts::joined(language);
        // Quotes or escapes are not needed: the parser splits its input at line ends and refuses
        // carriage returns, so a value cannot break out of its line. With name A and alias B the
        // output is A=value, then B=value.
        ini += language.name + "=" + value + "\n";
        for (const std::string& alias : language.aliases) ini += alias + "=" + value + "\n";
    }
    return ini;
}

// Makes a C++ raw string literal, so backslashes and quotes in the text need no escaping. The
// delimiter grows until its closing sequence is absent from the text: if )hk" occurs, hkx is tried
// next.
std::string raw_literal(const std::string& text) {
    std::string delimiter = "hk";
    while (text.find(")" + delimiter + "\"") != std::string::npos) delimiter += "x";
    return "R\"" + delimiter + "(" + text + ")" + delimiter + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hk_texts <source folder> <Locale.ini> <generated assets folder>\n";
        return 2;
    }
    try {
        std::vector<Language> languages = hk::texts::read_languages(argv[1]);
        // Points into languages, so the vector must not grow or be reordered while this is in use.
        const Language* english = nullptr;
        for (const Language& language : languages)
            if (language.name == "English") english = &language;
        if (english == nullptr)
            throw hk::texts::SourceError(std::string(argv[1]) + ": no language \"English\"");

        // Writing starts after every source has parsed and English is found, so a mistake in a
        // source leaves the outputs alone.
        write_if_changed(argv[2], locale_ini(languages));

        fs::path gen = argv[3];
        write_if_changed(gen / "default_texts.hpp",
                         "#pragma once\n\n#include <string_view>\n\nnamespace hk {\n"
                         "// The English texts, stored as Locale.ini stores a language: joined by \"^\",\n"
                         "// a line break written as backslash and n.\n"
                         "extern const std::string_view default_texts;\n}  // namespace hk\n");
        // The include matters: a namespace-scope const has internal linkage unless an earlier
        // declaration says extern, and the generated header supplies it.
        write_if_changed(gen / "default_texts.cpp",
                         "#include \"assets/default_texts.hpp\"\n\nnamespace hk {\nconst std::string_view "
                         "default_texts = " +
                             raw_literal(hk::texts::joined(*english)) + ";\n}  // namespace hk\n");
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
