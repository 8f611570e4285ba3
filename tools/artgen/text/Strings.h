// The two string tables, as data the cooker writes and the package check compares against.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct StringEntry {
    const char* key;
    const char* english;
    const char* spanish;
};

// Every key the game looks up, in the order of the shipped tables.
const std::vector<StringEntry>& stringTable();

} // namespace artgen
