// Writes the six pieces of the Music menu as Standard MIDI Files.
//   make_music <folder>   writes <folder>/<Title>.MID for each piece
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "midi_writer.h"
#include "pieces.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const music::Piece& piece : music::all_pieces()) {
        const auto path = folder / (piece.title + ".MID");
        const std::string bytes = music::standard_midi_file(piece);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.string().c_str());
            return 1;
        }
    }
    return 0;
}
