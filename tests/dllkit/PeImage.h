// Reads a PE file as bytes, as the loader sees it on disk: headers, the export and import tables, and
// the formats of two resources (a string-table bundle and a version block). Every read is bounds-checked,
// so a damaged file gives an error message rather than a crash in the test.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wordpluck::dllkit {

struct PeExport {
  std::string name;
  std::uint32_t ordinal = 0;  // biased: the number GetProcAddress takes
  std::uint32_t rva = 0;
};

struct PeExports {
  std::string error;   // empty when the table was read
  std::string module;  // the name the export directory gives the DLL
  std::uint32_t base = 0;
  std::uint32_t functionCount = 0;  // entries of the address table, named or not
  std::vector<PeExport> named;      // in the order of the name table
};

struct PeImports {
  std::string error;
  std::vector<std::string> dlls;  // ordinary imports, then delay-loaded ones
};

class PeImage {
 public:
  // Reads the whole file; a file that cannot be read gives an image whose error() says so.
  static PeImage ReadFile(const wchar_t* path);
  explicit PeImage(std::vector<std::uint8_t> bytes);

  const std::string& error() const { return error_; }  // empty when the headers parsed
  const IMAGE_FILE_HEADER& fileHeader() const { return fileHeader_; }
  std::uint16_t optionalMagic() const { return optionalMagic_; }
  // One of the optional header's data directories (IMAGE_DIRECTORY_ENTRY_EXPORT, ...).
  const IMAGE_DATA_DIRECTORY& directory(int index) const { return directories_[index]; }

  PeExports Exports() const;
  PeImports Imports() const;
  // The file's bytes of every section the loader keeps: the code, data, imports and resources that
  // can run or be looked up, without the debug information a build may carry in discardable sections.
  std::string KeptSectionBytes() const;

 private:
  // The file offset of size bytes at rva, or SIZE_MAX when they are not all in the file.
  std::size_t Offset(std::uint32_t rva, std::size_t size) const;
  // The terminated string at rva; false when it runs off its section or the file.
  bool String(std::uint32_t rva, std::string& out) const;
  template <typename T>
  bool At(std::uint32_t rva, T& out) const;
  bool ReadOptionalHeader(std::size_t at);
  template <typename Header>
  bool ReadOptional(std::size_t at, const char* kind);

  std::vector<std::uint8_t> bytes_;
  std::string error_;
  IMAGE_FILE_HEADER fileHeader_ = {};
  std::uint16_t optionalMagic_ = 0;
  std::uint32_t sizeOfHeaders_ = 0;
  IMAGE_DATA_DIRECTORY directories_[IMAGE_NUMBEROF_DIRECTORY_ENTRIES] = {};
  std::vector<IMAGE_SECTION_HEADER> sections_;
};

// An RT_STRING resource: the 16 counted UTF-16 strings of one bundle. Fails (with error set) when the
// counts run past the end of the data.
bool ParseStringBundle(const void* data, std::size_t size, std::vector<std::wstring>& strings,
                       std::string& error);

// One node of a VS_VERSIONINFO tree: header, key, value and children, each aligned to 4 bytes.
struct VersionNode {
  std::wstring key;
  std::uint16_t type = 0;  // 1: the value is text, 0: binary
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;

  std::wstring Text() const;  // a text value, without its terminator
  const VersionNode* Child(const std::wstring& childKey) const;
};

bool ParseVersionInfo(const void* data, std::size_t size, VersionNode& root, std::string& error);

// "U+0041 U+30A2 ..." for failure messages that compare text code unit by code unit.
std::string CodeUnits(const std::wstring& text);

}  // namespace wordpluck::dllkit
