// Reading our line-based text files (instruments and scores): words per line, '#' comments,
// and errors that name the file and line.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

struct text_line {
    int number;                       // 1-based line number in its file
    std::vector<std::string> words;  // split on blanks; a word starting with # begins a comment
};

struct text_file {
    std::string path;
    std::vector<text_line> lines;  // only lines that hold words
};

// Throws std::runtime_error when the file cannot be read.
text_file read_text_file(const std::string &path);
text_file parse_text(const std::string &path, const std::string &content);

struct text_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void text_fail(const text_file &f, const text_line &l, const std::string &why);

double word_number(const text_file &f, const text_line &l, const std::string &w);
int word_int(const text_file &f, const text_line &l, const std::string &w, int lo, int hi);
