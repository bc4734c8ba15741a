#include "dllkit/PeImage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace wordpluck::dllkit {

namespace {

constexpr std::size_t kNowhere = SIZE_MAX;
constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"

// The delay-load descriptor of the image format, declared here as the loader reads it.
struct DelayImportDescriptor {
  std::uint32_t attributes;  // bit 0: the fields below are RVAs
  std::uint32_t dllNameRva;
  std::uint32_t moduleHandleRva;
  std::uint32_t importAddressTableRva;
  std::uint32_t importNameTableRva;
  std::uint32_t boundImportAddressTableRva;
  std::uint32_t unloadInformationTableRva;
  std::uint32_t timeDateStamp;
};

template <typename T>
bool ReadAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, T& out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, bytes.data() + offset, sizeof(T));
  return true;
}

std::size_t Align4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::string Ascii(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace

PeImage PeImage::ReadFile(const wchar_t* path) {
  std::vector<std::uint8_t> bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20)) {
      bytes.resize(static_cast<std::size_t>(size.QuadPart));
      DWORD read = 0;
      if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
          read != bytes.size()) {
        bytes.clear();
      }
    }
    CloseHandle(file);
  }
  PeImage image(std::move(bytes));
  if (image.bytes_.empty()) image.error_ = "the file could not be read";
  return image;
}

PeImage::PeImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  IMAGE_DOS_HEADER dos = {};
  if (!ReadAt(bytes_, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) {
    error_ = "no MZ header";
    return;
  }
  const auto nt = static_cast<std::size_t>(dos.e_lfanew);
  std::uint32_t signature = 0;
  if (!ReadAt(bytes_, nt, signature) || signature != kPeSignature) {
    error_ = "no PE signature at e_lfanew";
    return;
  }
  const std::size_t fileHeaderAt = nt + sizeof(signature);
  if (!ReadAt(bytes_, fileHeaderAt, fileHeader_)) {
    error_ = "the file header is cut off";
    return;
  }
  const std::size_t optionalAt = fileHeaderAt + sizeof(IMAGE_FILE_HEADER);
  if (!ReadAt(bytes_, optionalAt, optionalMagic_)) {
    error_ = "the optional header is cut off";
    return;
  }
  if (!ReadOptionalHeader(optionalAt)) return;
  const std::size_t sectionsAt = optionalAt + fileHeader_.SizeOfOptionalHeader;
  for (std::size_t i = 0; i < fileHeader_.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section = {};
    if (!ReadAt(bytes_, sectionsAt + i * sizeof(section), section)) {
      error_ = "the section table is cut off";
      return;
    }
    sections_.push_back(section);
  }
}

// PE32 (32-bit) and PE32+ (64-bit) differ in the optional header's width; what the reader needs of it,
// the headers' size and the data directories, is taken from either.
template <typename Header>
bool PeImage::ReadOptional(std::size_t at, const char* kind) {
  Header header = {};
  if (fileHeader_.SizeOfOptionalHeader < sizeof(Header) || !ReadAt(bytes_, at, header)) {
    error_ = std::string("the ") + kind + " optional header is cut off";
    return false;
  }
  sizeOfHeaders_ = header.SizeOfHeaders;
  std::copy(std::begin(header.DataDirectory), std::end(header.DataDirectory), std::begin(directories_));
  return true;
}

bool PeImage::ReadOptionalHeader(std::size_t at) {
  if (optionalMagic_ == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
    return ReadOptional<IMAGE_OPTIONAL_HEADER32>(at, "PE32");
  if (optionalMagic_ == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
    return ReadOptional<IMAGE_OPTIONAL_HEADER64>(at, "PE32+");
  error_ = "the optional header is neither PE32 nor PE32+";
  return false;
}

std::size_t PeImage::Offset(std::uint32_t rva, std::size_t size) const {
  for (const auto& s : sections_) {
    const std::uint32_t mapped = s.Misc.VirtualSize != 0 ? s.Misc.VirtualSize : s.SizeOfRawData;
    if (rva < s.VirtualAddress || rva - s.VirtualAddress >= mapped) continue;
    const std::size_t inSection = rva - s.VirtualAddress;
    if (inSection + size > s.SizeOfRawData) return kNowhere;  // past the bytes the file holds
    const std::size_t offset = s.PointerToRawData + inSection;
    return offset + size <= bytes_.size() ? offset : kNowhere;
  }
  if (rva + size <= sizeOfHeaders_ && rva + size <= bytes_.size()) return rva;
  return kNowhere;
}

template <typename T>
bool PeImage::At(std::uint32_t rva, T& out) const {
  const std::size_t offset = Offset(rva, sizeof(T));
  return offset != kNowhere && ReadAt(bytes_, offset, out);
}

bool PeImage::String(std::uint32_t rva, std::string& out) const {
  out.clear();
  for (std::uint32_t i = 0;; ++i) {
    const std::size_t offset = Offset(rva + i, 1);
    if (offset == kNowhere) return false;
    const char c = static_cast<char>(bytes_[offset]);
    if (c == '\0') return true;
    out.push_back(c);
  }
}

std::string PeImage::KeptSectionBytes() const {
  std::string kept;
  for (const auto& s : sections_) {
    if ((s.Characteristics & IMAGE_SCN_MEM_DISCARDABLE) != 0) continue;
    const std::size_t end =
        std::min<std::size_t>(bytes_.size(), std::size_t{s.PointerToRawData} + s.SizeOfRawData);
    if (s.PointerToRawData < end) kept.append(bytes_.begin() + s.PointerToRawData, bytes_.begin() + end);
  }
  return kept;
}

PeExports PeImage::Exports() const {
  PeExports result;
  if (!error_.empty()) {
    result.error = error_;
    return result;
  }
  const IMAGE_DATA_DIRECTORY& entry = directories_[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (entry.VirtualAddress == 0) return result;  // exports nothing
  IMAGE_EXPORT_DIRECTORY directory = {};
  if (!At(entry.VirtualAddress, directory)) {
    result.error = "the export directory is outside the file";
    return result;
  }
  result.base = directory.Base;
  result.functionCount = directory.NumberOfFunctions;
  if (!String(directory.Name, result.module)) {
    result.error = "the export directory's DLL name is outside the file";
    return result;
  }
  for (std::uint32_t i = 0; i < directory.NumberOfNames; ++i) {
    std::uint32_t nameRva = 0;
    std::uint16_t index = 0;
    PeExport item;
    if (!At(directory.AddressOfNames + i * 4, nameRva) || !String(nameRva, item.name) ||
        !At(directory.AddressOfNameOrdinals + i * 2, index)) {
      result.error = "export name " + std::to_string(i) + " is outside the file";
      return result;
    }
    if (index >= directory.NumberOfFunctions || !At(directory.AddressOfFunctions + index * 4u, item.rva)) {
      result.error = "export " + item.name + " points past the address table";
      return result;
    }
    item.ordinal = directory.Base + index;
    result.named.push_back(item);
  }
  return result;
}

PeImports PeImage::Imports() const {
  PeImports result;
  if (!error_.empty()) {
    result.error = error_;
    return result;
  }
  const IMAGE_DATA_DIRECTORY& imports = directories_[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (std::uint32_t at = imports.VirtualAddress; at != 0; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR descriptor = {};
    if (!At(at, descriptor)) {
      result.error = "the import table runs outside the file";
      return result;
    }
    if (descriptor.Name == 0 && descriptor.FirstThunk == 0) break;  // the all-zero terminator
    std::string name;
    if (!String(descriptor.Name, name)) {
      result.error = "an import's DLL name is outside the file";
      return result;
    }
    result.dlls.push_back(name);
  }
  const IMAGE_DATA_DIRECTORY& delayed = directories_[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
  for (std::uint32_t at = delayed.VirtualAddress; at != 0; at += sizeof(DelayImportDescriptor)) {
    DelayImportDescriptor descriptor = {};
    if (!At(at, descriptor)) {
      result.error = "the delay-load table runs outside the file";
      return result;
    }
    if (descriptor.dllNameRva == 0) break;
    std::string name;
    if (!String(descriptor.dllNameRva, name)) {
      result.error = "a delay-loaded DLL name is outside the file";
      return result;
    }
    result.dlls.push_back(name);
  }
  return result;
}

bool ParseStringBundle(const void* data, std::size_t size, std::vector<std::wstring>& strings,
                       std::string& error) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t at = 0;
  strings.clear();
  for (int i = 0; i < 16; ++i) {
    if (size - at < 2) {
      error = "string " + std::to_string(i) + "'s count is past the end";
      return false;
    }
    const std::size_t length = Word(p + at);
    at += 2;
    if ((size - at) / 2 < length) {
      error = "string " + std::to_string(i) + " runs past the end";
      return false;
    }
    std::wstring text;
    for (std::size_t c = 0; c < length; ++c) text.push_back(static_cast<wchar_t>(Word(p + at + 2 * c)));
    at += 2 * length;
    strings.push_back(text);
  }
  return true;
}

namespace {

// Parses the node at offset `at` (from the start of the block, where alignment is counted).
bool ParseVersionNode(const std::uint8_t* p, std::size_t size, std::size_t at, VersionNode& node,
                      std::size_t& end, std::string& error) {
  if (at > size || size - at < 6) {
    error = "a node header is past the end of the block";
    return false;
  }
  const std::size_t length = Word(p + at);
  const std::size_t valueLength = Word(p + at + 2);
  node.type = Word(p + at + 4);
  if (length < 6 || size - at < length) {
    error = "a node's length runs past its parent";
    return false;
  }
  end = at + length;
  std::size_t cursor = at + 6;
  for (;;) {
    if (end - cursor < 2) {
      error = "a node's key has no terminator";
      return false;
    }
    const wchar_t c = static_cast<wchar_t>(Word(p + cursor));
    cursor += 2;
    if (c == L'\0') break;
    node.key.push_back(c);
  }
  cursor = Align4(cursor);
  // A text value counts characters, a binary value bytes.
  std::size_t valueBytes = node.type == 1 ? valueLength * 2 : valueLength;
  if (cursor > end) cursor = end;
  if (valueBytes > end - cursor) {
    if (node.type != 1) {
      error = "the value of " + Ascii(node.key) + " runs past its node";
      return false;
    }
    valueBytes = end - cursor;  // some compilers count a text value in bytes
  }
  node.value.assign(p + cursor, p + cursor + valueBytes);
  cursor = Align4(cursor + valueBytes);
  while (cursor < end) {
    VersionNode child;
    std::size_t childEnd = 0;
    if (!ParseVersionNode(p, end, cursor, child, childEnd, error)) return false;
    node.children.push_back(std::move(child));
    cursor = Align4(childEnd);
  }
  return true;
}

}  // namespace

bool ParseVersionInfo(const void* data, std::size_t size, VersionNode& root, std::string& error) {
  std::size_t end = 0;
  root = VersionNode{};
  return ParseVersionNode(static_cast<const std::uint8_t*>(data), size, 0, root, end, error);
}

std::wstring VersionNode::Text() const {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) text.push_back(static_cast<wchar_t>(Word(&value[i])));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

const VersionNode* VersionNode::Child(const std::wstring& childKey) const {
  for (const auto& child : children) {
    if (child.key == childKey) return &child;
  }
  return nullptr;
}

std::string CodeUnits(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) {
    char unit[8];
    std::snprintf(unit, sizeof unit, "U+%04X", static_cast<unsigned>(c));
    if (!out.empty()) out += ' ';
    out += unit;
  }
  return out;
}

}  // namespace wordpluck::dllkit
