// The large-file scan of a find in files: every file of a folder tree down to three levels below its
// top, and the size of one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileService.h"

namespace wordpluck {

// The number of backslashes in the path of the walk's top folder, set by the top-level call.
extern std::int32_t BaseDepth;

// Lists, as folder + "\" + name, every file in folder and in its subfolders down to three levels
// below the top folder, depth first in the order the directory search gives. level is 0 for the top.
std::vector<std::wstring> CollectFiles(FileService& files, std::int32_t level, std::wstring folder);

// The file's size; 0xFFFFFFFF when it needs more than 32 bits; 1 when the file cannot be opened.
std::uint32_t FileSizeOf(FileService& files, const std::wstring& path);

}  // namespace wordpluck
