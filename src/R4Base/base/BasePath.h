#pragma once
// The engine base path: the working directory at start-up, lower case, ending in a backslash.
// Set once at start-up and only read afterwards. File names of engine objects are kept relative to it.
#include <string>

extern std::string BasePath;
// The same folder in its real letter case, for files the program writes beside itself: on a
// case-sensitive file system the lower-cased name may name another folder.
extern std::string BasePathAsGiven;

// Copies path into BasePath, lower-cased (ASCII letters only), with a backslash appended when it is
// at least two characters long and does not end in one. An empty path stays empty. BasePathAsGiven
// gets the same without the lower-casing.
void SetBasePath(const std::string& path);
