/*
 * Splits text into lines of blank-separated words. Double quotes group blanks into one word, and a
 * '#' at the start of a word ends the line. Blank and comment-only lines are dropped, while the
 * others keep their 1-based number. read_text_file loads a whole file and hands it to parse_text.
 * text_fail and the word_ converters turn bad input into a text_error of the form path:line:
 * reason.
 */
#include "text_lines.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

text_file parse_text(const std::string &path, const std::string &content)
{
    text_file f;
    f.path = path;
    std::istringstream in(content);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before any line is dropped, so error messages give the real line even after
        // blank or comment lines.
        number++;
        text_line line{number, {}};
        std::string word;
        bool quoted = false, has_word = false;
        for (char c : raw) {
            if (quoted) {
                // The closing quote ends the quoted part but not the word, so ab"c d"e is the one
                // word abc de, and "" alone is an empty word.
                if (c == '"') quoted = false;
                else word += c;
                continue;
            }
            if (c == '#' && !has_word) break;  // F#4 is a note, "# ..." a comment
            if (c == '"') { quoted = true; has_word = true; continue; }
            if (c == ' ' || c == '\t' || c == '\r') {
                if (has_word) line.words.push_back(word);
                word.clear();
                has_word = false;
                continue;
            }
            word += c;
            has_word = true;
        }
        if (has_word) line.words.push_back(word);
        // Words never run over a line break, so a quote still open at the end of the line is an
        // error.
        if (quoted) throw text_error(path + ":" + std::to_string(number) + ": unclosed quote");
        if (!line.words.empty()) f.lines.push_back(line);
    }
    return f;
}

text_file read_text_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw text_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_text(path, ss.str());
}

void text_fail(const text_file &f, const text_line &l, const std::string &why)
{
    throw text_error(f.path + ":" + std::to_string(l.number) + ": " + why);
}

double word_number(const text_file &f, const text_line &l, const std::string &w)
{
    char *end = nullptr;
    double v = std::strtod(w.c_str(), &end);
    // The empty test is needed because strtod leaves end at the terminator on an empty word.
    // Trailing text is refused: 2.5 passes, but 2.5s fails.
    if (w.empty() || *end) text_fail(f, l, "\"" + w + "\" is not a number");
    return v;
}

int word_int(const text_file &f, const text_line &l, const std::string &w, int lo, int hi)
{
    char *end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || *end) text_fail(f, l, "\"" + w + "\" is not a whole number");
    // Both bounds are inclusive.
    if (v < lo || v > hi) text_fail(f, l, w + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(v);
}
