#include "bench/trace_reader.h"

#include <fstream>
#include <sstream>

TraceLine ParseTraceLine(const std::string& text) {
    std::istringstream fields(text);
    TraceLine line;
    std::string kind;
    fields >> line.seconds >> kind;
    if (kind == "frame") {
        line.frame = true;
        fields >> line.number >> line.hash;
    } else {
        fields >> line.key >> line.action;
    }
    return line;
}

std::vector<TraceLine> ReadTrace(const std::string& path) {
    std::vector<TraceLine> lines;
    std::ifstream file(path);
    std::string text;
    // A line still being written has no newline yet: getline at the end of
    // the file then sets eof, and the line is left for the next read.
    while (std::getline(file, text) && !file.eof()) {
        lines.push_back(ParseTraceLine(text));
    }
    return lines;
}
