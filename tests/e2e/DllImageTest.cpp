// Wordpluck.dll as a file: the headers, export and import tables the loader reads, and the resources the
// host reads from it (strings, toolbar pictures, version block, manifest), each in its exact language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "dllkit/PeImage.h"
#include "dllkit/PluginLibrary.h"

namespace wordpluck::dllkit {

namespace {

constexpr WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);     // 0x0411, 1041
constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 0x0409, 1033
constexpr WORD kManifestType = 24;                                         // RT_MANIFEST

// "Are you sure you want to uninstall?" and "Searches on a double-click", as UTF-16 code units.
const wchar_t kUninstallQuestion[] =
    L"\u30A2\u30F3\u30A4\u30F3\u30B9\u30C8\u30FC\u30EB\u3057\u3066\u3082\u3088\u308D\u3057\u3044\u3067"
    L"\u3059\u304B\uFF1F";
const wchar_t kComments[] =
    L"\u30C0\u30D6\u30EB\u30AF\u30EA\u30C3\u30AF\u3067\u691C\u7D22\u3092\u884C"
    L"\u3044\u307E\u3059";

const PeImage& Image() {
  static const PeImage image = PeImage::ReadFile(PluginLibrary::Path());
  return image;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

// The test program is built for the same architecture as the DLL beside it: a PE32 DLL for x86 next to
// the 32-bit tests, a PE32+ DLL for AMD64 next to the 64-bit ones. Windows loads neither into the other
// edition's process.
TEST(DllImage, IsADllForTheEditionsArchitecture) {
  struct Expected {
    WORD machine;
    WORD magic;
    std::size_t optionalHeaderSize;
    WORD widthFlag;  // IMAGE_FILE_32BIT_MACHINE or IMAGE_FILE_LARGE_ADDRESS_AWARE
  };
  constexpr Expected kX86 = {IMAGE_FILE_MACHINE_I386, IMAGE_NT_OPTIONAL_HDR32_MAGIC,
                             sizeof(IMAGE_OPTIONAL_HEADER32), IMAGE_FILE_32BIT_MACHINE};
  constexpr Expected kX64 = {IMAGE_FILE_MACHINE_AMD64, IMAGE_NT_OPTIONAL_HDR64_MAGIC,
                             sizeof(IMAGE_OPTIONAL_HEADER64), IMAGE_FILE_LARGE_ADDRESS_AWARE};
  const Expected& expected = sizeof(void*) == 8 ? kX64 : kX86;

  const PeImage& image = Image();
  ASSERT_EQ(image.error(), "");
  EXPECT_EQ(image.fileHeader().Machine, expected.machine);
  EXPECT_EQ(image.optionalMagic(), expected.magic);
  EXPECT_EQ(image.fileHeader().SizeOfOptionalHeader, expected.optionalHeaderSize);
  const WORD flags = image.fileHeader().Characteristics;
  EXPECT_NE(flags & IMAGE_FILE_DLL, 0) << std::hex << flags;
  EXPECT_NE(flags & IMAGE_FILE_EXECUTABLE_IMAGE, 0) << std::hex << flags;
  EXPECT_NE(flags & expected.widthFlag, 0) << std::hex << flags;
}

// The host finds the entry points by their plain names; ordinals 1 to 7 follow the module-definition file.
struct EntryPointRow {
  const char* name;
  DWORD ordinal;
};
const EntryPointRow kEntryPoints[] = {
    {"OnCommand", 1},          {"QueryStatus", 2}, {"OnEvents", 3},   {"GetMenuTextID", 4},
    {"GetStatusMessageID", 5}, {"GetBitmapID", 6}, {"PlugInProc", 7},
};

TEST(DllImage, ExportTableHoldsExactlyTheSevenEntryPoints) {
  const PeExports exports = Image().Exports();
  ASSERT_EQ(exports.error, "");
  EXPECT_EQ(Lower(exports.module), "wordpluck.dll");
  EXPECT_EQ(exports.base, 1u);
  EXPECT_EQ(exports.functionCount, 7u);

  std::vector<std::string> names;
  for (const auto& e : exports.named) names.push_back(e.name);
  EXPECT_EQ(names.size(), 7u) << Join(names);
  // The loader searches the name table by halves, so it must be in byte order.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << Join(names);

  const IMAGE_DATA_DIRECTORY& directory = Image().directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
  for (const auto& row : kEntryPoints) {
    SCOPED_TRACE(row.name);
    const auto found = std::find_if(exports.named.begin(), exports.named.end(),
                                    [&](const PeExport& e) { return e.name == row.name; });
    ASSERT_NE(found, exports.named.end()) << "exported names: " << Join(names);
    EXPECT_EQ(found->ordinal, row.ordinal);
    // An address inside the export directory would be a forwarder to another DLL, not code here.
    EXPECT_FALSE(found->rva >= directory.VirtualAddress &&
                 found->rva < directory.VirtualAddress + directory.Size);
  }
}

TEST(DllImage, LoadedEntryPointsAgreeByNameOrdinalAndFile) {
  const HMODULE module = PluginLibrary::Get().module;
  ASSERT_NE(module, nullptr);
  const PeExports exports = Image().Exports();
  ASSERT_EQ(exports.error, "");
  for (const auto& row : kEntryPoints) {
    SCOPED_TRACE(row.name);
    const FARPROC byName = GetProcAddress(module, row.name);
    const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(row.ordinal));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byOrdinal);
    const auto found = std::find_if(exports.named.begin(), exports.named.end(),
                                    [&](const PeExport& e) { return e.name == row.name; });
    ASSERT_NE(found, exports.named.end());
    EXPECT_EQ(reinterpret_cast<const char*>(reinterpret_cast<void*>(byName)),
              reinterpret_cast<const char*>(module) + found->rva);
  }

  // Neither the compiler's decorated symbols nor ordinals beyond the seven resolve.
  const char* const kDecorated[] = {"OnCommand@4", "_OnCommand@4", "_PlugInProc@16", "PlugInProc@16"};
  for (const char* name : kDecorated) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetProcAddress(module, name), nullptr);
  }
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(8)), nullptr);
}

// The DLL is built for size: at most 256 KiB as shipped, stripped, whichever the architecture. A
// developer's build with symbols (a COFF symbol table in its file header) is larger, and not held to it.
TEST(DllImage, AtMost256KiBStripped) {
  std::FILE* file = _wfopen(PluginLibrary::Path(), L"rb");
  ASSERT_NE(file, nullptr);
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};
  const bool read = std::fread(&dos, sizeof dos, 1, file) == 1 &&
                    std::fseek(file, dos.e_lfanew, SEEK_SET) == 0 &&
                    std::fread(&nt, sizeof nt.Signature + sizeof nt.FileHeader, 1, file) == 1;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  ASSERT_TRUE(read);
  if (nt.FileHeader.PointerToSymbolTable != 0) GTEST_SKIP() << "a build with symbols";
  EXPECT_LE(size, 256 * 1024);
}

// The DLL carries its own C++ runtime: anything beyond the system's DLLs would be missing on a user's PC.
TEST(DllImage, ImportsOnlySystemDlls) {
  const PeImports imports = Image().Imports();
  ASSERT_EQ(imports.error, "");
  const auto isSystem = [](const std::string& dll) {
    const std::string name = Lower(dll);
    if (name == "kernel32.dll" || name == "user32.dll" || name == "gdi32.dll" || name == "comctl32.dll" ||
        name == "msvcrt.dll" || name == "ucrtbase.dll") {
      return true;
    }
    const std::string crt = "api-ms-win-crt-";
    return name.compare(0, crt.size(), crt) == 0 && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".dll") == 0;
  };
  std::vector<std::string> others;
  for (const auto& dll : imports.dlls) {
    if (!isSystem(dll)) others.push_back(dll);
  }
  EXPECT_TRUE(others.empty()) << "not system DLLs: " << Join(others)
                              << "\nall imports: " << Join(imports.dlls);
  EXPECT_TRUE(std::any_of(imports.dlls.begin(), imports.dlls.end(),
                          [](const std::string& dll) { return Lower(dll) == "kernel32.dll"; }))
      << "all imports: " << Join(imports.dlls);
}

// The DLL never makes, takes or gives back a console, and never touches the process's standard
// handles or streams: the names of those functions appear nowhere in what the loader keeps of it, so
// it can import none of them, nor look one up by name. (A debug build's discardable debug sections
// name the C runtime's declarations, which nothing runs.)
TEST(DllImage, NamesNoConsoleOrStandardHandleFunction) {
  const PeImage image = PeImage::ReadFile(PluginLibrary::Path());
  ASSERT_EQ(image.error(), "");
  const std::string bytes = image.KeptSectionBytes();
  ASSERT_GT(bytes.size(), 4096u);
  for (const char* name : {"AllocConsole", "AttachConsole", "FreeConsole", "GetConsoleWindow", "GetStdHandle",
                           "SetStdHandle", "SetConsoleCtrlHandler", "freopen"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bytes.find(name), std::string::npos);
  }
}

// The resources, read from the file mapped as data so that nothing of the DLL runs.
class DllResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryExW(PluginLibrary::Path(), nullptr,
                             LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << "LoadLibraryEx failed"; }

  struct Data {
    const std::uint8_t* bytes = nullptr;
    DWORD size = 0;
  };
  // The resource in exactly this language: FindResourceEx falls back to no other.
  static Data Find(LPCWSTR type, LPCWSTR name, WORD language) {
    Data data;
    HRSRC found = FindResourceExW(module_, type, name, language);
    if (found == nullptr) return data;
    HGLOBAL loaded = LoadResource(module_, found);
    data.bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
    data.size = SizeofResource(module_, found);
    return data;
  }

  static HMODULE module_;
};
HMODULE DllResources::module_ = nullptr;

namespace {

std::string ResourceKey(LPCWSTR value) {
  if (IS_INTRESOURCE(value)) return std::to_string(reinterpret_cast<std::uintptr_t>(value));
  std::string out;
  for (const wchar_t* p = value; *p != L'\0'; ++p) out.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
  return out;
}

struct Inventory {
  LPCWSTR type;
  LPCWSTR name;
  std::set<std::string> entries;  // "type/name/language"
};

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) {
  auto& inventory = *reinterpret_cast<Inventory*>(param);
  char lang[8];
  std::snprintf(lang, sizeof lang, "%04X", language);
  inventory.entries.insert(ResourceKey(inventory.type) + "/" + ResourceKey(inventory.name) + "/" + lang);
  return TRUE;
}

BOOL CALLBACK AddName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
  auto& inventory = *reinterpret_cast<Inventory*>(param);
  inventory.name = name;
  EnumResourceLanguagesW(module, type, name, &AddLanguage, param);
  return TRUE;
}

BOOL CALLBACK AddType(HMODULE module, LPWSTR type, LONG_PTR param) {
  auto& inventory = *reinterpret_cast<Inventory*>(param);
  inventory.type = type;
  EnumResourceNamesW(module, type, &AddName, param);
  return TRUE;
}

// The start tag of the first element of this name in an XML text, or "" when there is none.
std::string StartTag(const std::string& text, const std::string& name) {
  const std::string open = "<" + name;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const std::size_t after = at + open.size();
    // "<dpiAwareness" is not "<dpiAware".
    if (after < text.size() && std::strchr(" \t\r\n/>", text[after]) != nullptr) {
      const std::size_t end = text.find('>', after);
      return end == std::string::npos ? std::string() : text.substr(at, end - at + 1);
    }
  }
  return std::string();
}

}  // namespace

// No stray resource, no second language, no default manifest added by the linker.
TEST_F(DllResources, HoldsExactlyTheExpectedResourcesAndLanguages) {
  Inventory inventory{nullptr, nullptr, {}};
  EnumResourceTypesW(module_, &AddType, reinterpret_cast<LONG_PTR>(&inventory));
  const std::set<std::string> expected = {
      "2/103/0411", "2/104/0411", "2/109/0411", "2/110/0411",  // RT_BITMAP
      "6/1/0411",                                              // RT_STRING, strings 0 to 15
      "16/1/0411",                                             // RT_VERSION
      "24/2/0409",                                             // RT_MANIFEST
  };
  std::vector<std::string> found(inventory.entries.begin(), inventory.entries.end());
  EXPECT_EQ(inventory.entries, expected) << "found: " << Join(found);
}

TEST_F(DllResources, StringTableInJapanese) {
  const Data bundle = Find(RT_STRING, MAKEINTRESOURCEW(1), kJapanese);
  ASSERT_NE(bundle.bytes, nullptr) << "no strings 0-15 in language 0x0411";
  std::vector<std::wstring> strings;
  std::string error;
  ASSERT_TRUE(ParseStringBundle(bundle.bytes, bundle.size, strings, error)) << error;
  ASSERT_EQ(strings.size(), 16u);

  struct Row {
    UINT id;
    std::wstring text;
  };
  const Row rows[] = {
      {0, L""},
      {1, L"Wordpluck"},              // menu text
      {2, L"Wordpluck\nWordpluck"},   // status bar and tool tip
      {3, kUninstallQuestion},        // uninstall confirmation
      {4, L"Wordpluck"},              // plug-in name
      {5, L"Ver 1.000 by Quistrel"},  // version line
      {6, L""},
      {15, L""},
  };
  const HMODULE loaded = PluginLibrary::Get().module;
  ASSERT_NE(loaded, nullptr);
  for (const auto& row : rows) {
    SCOPED_TRACE("string " + std::to_string(row.id));
    EXPECT_EQ(CodeUnits(strings[row.id]), CodeUnits(row.text));
    // What the DLL itself gets when it loads the string from its own instance.
    wchar_t buffer[128] = {};
    const int length = LoadStringW(loaded, row.id, buffer, 128);
    EXPECT_EQ(length, static_cast<int>(row.text.size()));
    EXPECT_EQ(CodeUnits(buffer), CodeUnits(row.text));
  }
  for (UINT id = 7; id < 15; ++id) EXPECT_EQ(strings[id], L"") << "string " << id;
}

TEST_F(DllResources, ToolbarBitmapsInJapanese) {
  struct Row {
    UINT id;
    LONG width;
    LONG height;
    WORD bitsPerPixel;
    DWORD colours;
  };
  const Row rows[] = {
      {103, 16, 16, 8, 256},
      {104, 24, 24, 8, 256},
      {109, 16, 16, 24, 0},
      {110, 24, 24, 24, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("bitmap " + std::to_string(row.id));
    const Data bitmap = Find(RT_BITMAP, MAKEINTRESOURCEW(row.id), kJapanese);
    ASSERT_NE(bitmap.bytes, nullptr);
    BITMAPINFOHEADER header = {};
    ASSERT_GE(bitmap.size, sizeof header);
    std::memcpy(&header, bitmap.bytes, sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, row.width);
    EXPECT_EQ(header.biHeight, row.height);  // positive: bottom-up rows
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, row.bitsPerPixel);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    const DWORD colours =
        header.biClrUsed != 0 ? header.biClrUsed : (header.biBitCount <= 8 ? 1u << header.biBitCount : 0u);
    EXPECT_EQ(colours, row.colours);
    const DWORD stride = ((static_cast<DWORD>(row.width) * row.bitsPerPixel + 31) / 32) * 4;
    const DWORD imageBytes = stride * static_cast<DWORD>(row.height);
    if (header.biSizeImage != 0) {
      EXPECT_EQ(header.biSizeImage, imageBytes);
    }
    EXPECT_EQ(bitmap.size, 40 + row.colours * sizeof(RGBQUAD) + imageBytes);
  }
}

TEST_F(DllResources, VersionBlockInJapanese) {
  const Data block = Find(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO), kJapanese);
  ASSERT_NE(block.bytes, nullptr);
  VersionNode root;
  std::string error;
  ASSERT_TRUE(ParseVersionInfo(block.bytes, block.size, root, error)) << error;
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");

  VS_FIXEDFILEINFO fixed = {};
  ASSERT_EQ(root.value.size(), sizeof fixed);
  std::memcpy(&fixed, root.value.data(), sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00010000u);  // 1.0
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00000000u);  // .0.0
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00000000u);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_DLL));
  EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));

  std::vector<std::wstring> sections;
  for (const auto& child : root.children) sections.push_back(child.key);
  std::sort(sections.begin(), sections.end());
  EXPECT_EQ(sections, (std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"}));

  // One translation: Japanese text in UTF-16.
  const VersionNode* varInfo = root.Child(L"VarFileInfo");
  ASSERT_NE(varInfo, nullptr);
  ASSERT_EQ(varInfo->children.size(), 1u);
  const VersionNode& translation = varInfo->children[0];
  EXPECT_EQ(translation.key, L"Translation");
  ASSERT_EQ(translation.value.size(), 4u);
  WORD pair[2] = {};
  std::memcpy(pair, translation.value.data(), sizeof pair);
  EXPECT_EQ(pair[0], 0x0411);
  EXPECT_EQ(pair[1], 1200);

  // One string block, for that translation, with exactly these values.
  const VersionNode* stringInfo = root.Child(L"StringFileInfo");
  ASSERT_NE(stringInfo, nullptr);
  ASSERT_EQ(stringInfo->children.size(), 1u);
  const VersionNode& table = stringInfo->children[0];
  EXPECT_EQ(table.key, L"041104b0");
  struct Row {
    std::wstring key;
    std::wstring value;
  };
  const Row rows[] = {
      {L"Comments", kComments},
      {L"FileDescription", L"Wordpluck Plugin for EmEditor"},
      {L"FileVersion", L"1.00"},
      {L"InternalName", L"Wordpluck"},
      {L"OriginalFilename", L"Wordpluck.dll"},
      {L"ProductName", L"Wordpluck"},
      {L"ProductVersion", L"1.00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.key.begin(), row.key.end()));
    const VersionNode* value = table.Child(row.key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->type, 1) << "a text value";
    EXPECT_EQ(CodeUnits(value->Text()), CodeUnits(row.value));
  }
  EXPECT_EQ(table.children.size(), std::size(rows));
}

TEST_F(DllResources, ManifestRunsAsInvokerAndIsDpiAware) {
  const Data manifest = Find(MAKEINTRESOURCEW(kManifestType), MAKEINTRESOURCEW(2), kEnglishUs);
  ASSERT_NE(manifest.bytes, nullptr);
  const std::string text(reinterpret_cast<const char*>(manifest.bytes), manifest.size);

  const std::string level = StartTag(text, "requestedExecutionLevel");
  EXPECT_NE(level.find("level=\"asInvoker\""), std::string::npos) << level;
  EXPECT_NE(level.find("uiAccess=\"false\""), std::string::npos) << level;

  const std::string dpiAware = StartTag(text, "dpiAware");
  ASSERT_NE(dpiAware, "") << text;
  const std::size_t valueAt = text.find(dpiAware) + dpiAware.size();
  const std::size_t valueEnd = text.find("</dpiAware>", valueAt);
  ASSERT_NE(valueEnd, std::string::npos) << text;
  std::string value = text.substr(valueAt, valueEnd - valueAt);
  value.erase(std::remove_if(value.begin(), value.end(),
                             [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }),
              value.end());
  EXPECT_EQ(Lower(value), "true");
}

}  // namespace wordpluck::dllkit
