#include <Support/HostFolder.h>

#include <Groundel/Utilities.h>

std::string hostFolder;

// Takes the place of the utility library's function.
std::string Groundel::FileUtil::GetCurExeDirUtf8()
{
    return hostFolder;
}
