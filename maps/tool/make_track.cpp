// Turns a track description into the C++ table of a track map.
//
//   make_track DESCRIPTION OUTPUT.cpp TABLE_NAME ROWS
//
// The description is read line by line. A line starting with '#' is a comment, and so is the
// rest of a line after a '#' standing alone between blanks (patterns use '#' for floor).
// Commands:
//
//   N PATTERN           N rows of PATTERN: 8 cells, '#' floor, '.' water
//   gap N               N rows of water across the whole width
//   lane W C:N C:N ...  a lane W tiles wide; its left column is C for N rows, then it slides one
//                       column to the next C over joining rows W+1 wide that cover both places;
//                       a word join=J among the places sets how many joining rows later slides
//                       have (1 at first)
//   stones N GAP PATTERN LAST
//                       N blocks of PATTERN, two rows each except the last, which has LAST rows,
//                       with GAP rows of water between blocks
//   at R                the next row made is row R (a check that keeps the description honest)
//   fill R              water up to (not including) row R
//
// Rows are made from row 0 on; the table is padded with water to ROWS rows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Maker {
    std::vector<std::string> rows;
    std::string file;
    int line_no = 0;

    [[noreturn]] void fail(const std::string &why) const
    {
        std::cerr << file << ":" << line_no << ": " << why << "\n";
        std::exit(1);
    }

    void add(const std::string &pattern, int count)
    {
        if (pattern.size() != 8) fail("a pattern has 8 cells: '" + pattern + "'");
        for (char c : pattern)
            if (c != '#' && c != '.') fail("cells are '#' or '.': '" + pattern + "'");
        if (count < 0) fail("negative count");
        for (int i = 0; i < count; i++) rows.push_back(pattern);
    }

    static std::string span(int from, int to)
    {
        std::string p(8, '.');
        for (int c = from; c <= to; c++) p[c] = '#';
        return p;
    }

    int number(const std::string &word) const
    {
        char *end = nullptr;
        long v = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end) fail("not a number: '" + word + "'");
        return static_cast<int>(v);
    }

    void lane(std::istringstream &in)
    {
        std::string word;
        if (!(in >> word)) fail("lane: width missing");
        int width = number(word);
        int last = -1;
        int join = 1;
        while (in >> word) {
            if (word.compare(0, 5, "join=") == 0) {
                join = number(word.substr(5));
                continue;
            }
            size_t colon = word.find(':');
            if (colon == std::string::npos) fail("lane: expected COLUMN:ROWS, got '" + word + "'");
            int col = number(word.substr(0, colon));
            int count = number(word.substr(colon + 1));
            if (col < 0 || col + width > 8) fail("lane: column out of the track");
            if (last >= 0) {
                if (col != last + 1 && col != last - 1) fail("lane: slides one column at a time");
                add(span(std::min(col, last), std::max(col, last) + width - 1), join);
            }
            add(span(col, col + width - 1), count);
            last = col;
        }
    }

    void command(const std::string &line)
    {
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) return;
        if (word == "gap") {
            in >> word;
            add("........", number(word));
        } else if (word == "lane") {
            lane(in);
        } else if (word == "stones") {
            std::string n, gap, pattern, last;
            if (!(in >> n >> gap >> pattern >> last)) fail("stones N GAP PATTERN LAST");
            int blocks = number(n);
            for (int b = 0; b < blocks; b++) {
                add(pattern, b + 1 < blocks ? 2 : number(last));
                if (b + 1 < blocks) add("........", number(gap));
            }
        } else if (word == "at") {
            in >> word;
            int want = number(word);
            if (static_cast<int>(rows.size()) != want)
                fail("expected to be at row " + word + ", but at row " + std::to_string(rows.size()));
        } else if (word == "fill") {
            in >> word;
            int want = number(word);
            if (static_cast<int>(rows.size()) > want) fail("fill: already past row " + word);
            add("........", want - static_cast<int>(rows.size()));
        } else {
            std::string pattern;
            if (!(in >> pattern)) fail("unknown command '" + word + "'");
            add(pattern, number(word));
        }
        std::string rest;
        if (in >> rest) fail("unexpected '" + rest + "'");
    }

    // A comment is a line whose first mark is '#', or a '#' standing alone as a word.
    static std::string strip_comment(const std::string &line)
    {
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') return "";
        for (size_t i = 1; i < line.size(); i++)
            if (line[i] == '#' && (line[i - 1] == ' ' || line[i - 1] == '\t') &&
                (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
                return line.substr(0, i);
        return line;
    }
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: make_track DESCRIPTION OUTPUT.cpp TABLE_NAME ROWS\n";
        return 2;
    }
    Maker maker;
    maker.file = argv[1];
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        maker.line_no++;
        maker.command(Maker::strip_comment(line));
    }
    int total = std::atoi(argv[4]);
    if (static_cast<int>(maker.rows.size()) > total) {
        std::cerr << argv[1] << ": " << maker.rows.size() << " rows, more than " << total << "\n";
        return 1;
    }
    maker.rows.resize(total, "........");

    std::ofstream out(argv[2]);
    out << "// Made by make_track from " << argv[1] << "; edit that description, not this file.\n"
        << "#include \"maps/track_map.h\"\n\n"
        << "const unsigned char " << argv[3] << "[" << total << " * TRACK_WIDTH] = {\n";
    for (int r = 0; r < total; r++) {
        out << "    ";
        for (char c : maker.rows[r]) out << (c == '#' ? "1," : "0,");
        out << "  // " << r << " " << maker.rows[r] << "\n";
    }
    out << "};\n";
    return out ? 0 : 1;
}
