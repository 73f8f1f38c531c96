#pragma once

#include <string>

/// The folder that the utility library gives as the executable's, in a test program that links `HostFolder.cpp`: each
/// test sets its own, so that its cache file is its own. Ends in a separator.
extern std::string hostFolder;
