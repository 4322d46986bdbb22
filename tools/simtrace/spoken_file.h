#pragma once
// The trace's spoken orders (--spoken FILE): one utterance a line, heard at game time T
// before that second's step, as the game hears the controller's push to talk:
//   T path/to/utterance.wav       (a relative path is taken from the file's own folder)
// Blank lines and lines starting with # are skipped. Each utterance prints a JSON line:
// what was heard, the order read from it and what became of it.
#include <istream>
#include <string>
#include <vector>

struct SpokenLine {
    int line;  // in the file, for the messages
    int t;
    std::string wav;
};

// Reads the lines of a spoken file, sorted by time; `folder` is put before relative paths.
// False at the first line it cannot read, with its number and the reason.
bool parseSpoken(std::istream& in, const std::string& folder, std::vector<SpokenLine>& lines, int& badLineNumber,
                 std::string& why);

// Reads the file; a line it cannot read is reported on standard error and the program exits
// with status 2.
std::vector<SpokenLine> readSpoken(const std::string& path);

// Loads the speech model and the grammar of the shift in play (its objects and call signs);
// exits with status 2 and the reason when the model is missing.
void listenToShift();

// Hears one utterance and gives its order to the program's airspace as the game gives a
// spoken order, or the pilot's "say again"; prints the line's JSON.
void giveSpoken(const SpokenLine& line);
