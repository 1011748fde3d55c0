// cardart OUTDIR: writes every picture of the game as an SVG file:
// face01.svg .. face40.svg, back.svg, intro01.svg .. intro13.svg, logo.svg
// and icon.svg.
#include <cstdio>
#include <fstream>
#include <string>

#include "card.h"

namespace {

// A failed open leaves the stream in a failed state, so the one test after writing also reports a
// missing directory. Binary mode keeps line ends as they are in content.
bool write(const std::string& dir, const std::string& name, const std::string& content) {
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out << content;
    if (!out) std::fprintf(stderr, "cardart: cannot write %s/%s\n", dir.c_str(), name.c_str());
    return static_cast<bool>(out);
}

// Pads to two digits, so 7 with "face" gives face07.svg.
std::string numbered(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02d.svg", stem, n);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardart OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // write stands before && so that it runs even after an earlier failure; ok then stays false
    // and the exit code is 1.
    for (int card = 1; card <= 40; ++card) ok = write(dir, numbered("face", card), cardart::card_face(card)) && ok;
    for (int k = 1; k <= 13; ++k) ok = write(dir, numbered("intro", k), cardart::intro_frame(k)) && ok;
    ok = write(dir, "back.svg", cardart::card_back()) && ok;
    ok = write(dir, "logo.svg", cardart::logo()) && ok;
    ok = write(dir, "icon.svg", cardart::icon()) && ok;
    return ok ? 0 : 1;
}
