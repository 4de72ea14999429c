#pragma once
// One line on stderr when the saver has no show to run, so that a user whose screen-saver
// daemon shows black can find out why. The screen and the exit status stay as they are.
// The lines go where the program running the saver says: the saver itself names stderr; a
// tool that runs the show inside it (a preview) has its own words for the same trouble.
#include <exception>
#include <functional>
#include <string>

// Where the lines go from now on (each without its line end); empty (the default) keeps
// them unsaid.
void SayShowTroubleTo(std::function<void(const std::string& line)> say);

// No archive at archivePath (a system path), or one that could not be unpacked (error).
void SayNoShow(const std::string& archivePath, const std::exception& error);
// The archive came out without a slide list at listPath.
void SayNoSlideList(const std::string& listPath);
