#include "expected/HostSequences.h"

#include "expected/HostLayout.h"
#include "expected/SettingsCatalogue.h"

namespace wordpluck::testing {
inline namespace expected {

namespace {
constexpr std::uintptr_t kFileNameOfCurrentDocument = 280;  // 2106's wParam: command 280, document 0
constexpr std::uintptr_t kTwoCharacters = 2;

std::string PointText(host::Point point) {
  return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}
}  // namespace

ExpectedRow Row(host::Message message, std::uintptr_t wParam, std::string detail, int match) {
  return {message, wParam, std::move(detail), match};
}

std::vector<ExpectedRow> Sequence(std::initializer_list<std::vector<ExpectedRow>> parts) {
  std::vector<ExpectedRow> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<ExpectedRow> TrackerEntry() {
  return {Row(host::kGetLineCount), Row(host::kGetSelectionStart, kPointArgument),
          Row(host::kGetSelectionEnd, kPointArgument)};
}

std::vector<ExpectedRow> TrackerPass() {
  return {Row(host::kGetSelectionType), Row(host::kGetSelectionStart, kPointArgument),
          Row(host::kGetSelectionEnd, kPointArgument)};
}

std::vector<ExpectedRow> TrackerPasses(int n) {
  std::vector<ExpectedRow> rows = TrackerEntry();
  for (int i = 0; i < n; ++i) rows = Join(rows, TrackerPass());
  return rows;
}

std::vector<ExpectedRow> FirstPass() { return TrackerPasses(1); }

std::vector<ExpectedRow> ReadWord() { return {Row(host::kGetSelectedText, kWordCapacity)}; }

std::vector<ExpectedRow> FindText(const std::string& word, std::uintptr_t options) {
  return {Row(host::kFindText, options, word)};
}

std::vector<ExpectedRow> OpenReplace() { return RunCommand(host::kCommandReplace); }

std::vector<ExpectedRow> RunCommand(host::Command command) { return {Row(host::kRunCommand, command)}; }

std::vector<ExpectedRow> RestoreSelection(host::Point start, std::uintptr_t width) {
  return {Row(host::kSetCaret, kPointArgument, PointText(start)),
          Row(host::kSetSelectionAnchor, kPointArgument, PointText(start)),
          Row(host::kExtendSelection, width)};
}

std::vector<ExpectedRow> AskDocumentPath() {
  return {Row(host::kGetInformation, kFileNameOfCurrentDocument)};
}

std::vector<ExpectedRow> FindInFiles(const std::string& request, int match, host::Message message) {
  return Join(AskDocumentPath(), {Row(message, 0, request, match)});
}

std::vector<ExpectedRow> FindInFilesAfterWalk(const std::string& request, int match, host::Message message) {
  return Join(AskDocumentPath(), FindInFiles(request, match, message));
}

std::vector<ExpectedRow> AfterAcceptedRequest(host::Point start, std::uintptr_t width) {
  return Join(RestoreSelection(start, width), {Row(host::kSetCaret, kPointArgument, PointText(start)),
                                               Row(host::kExtendSelection, kTwoCharacters)});
}

std::vector<ExpectedRow> ReadSetting(const std::string& key, int flag) {
  return {Row(host::kReadProfile, 0,
              std::to_string(layout::kProfileRead.bytes) + " 0x7fffff30 Wordpluck " + key +
                  " type=4 size=4 buffer=0" + std::to_string(flag) + "000000 last=0")};
}

std::vector<ExpectedRow> SaveSetting(const std::string& key, int before, int after) {
  return Join(WriteSetting(key, after), ReadSetting(key, before));
}

std::vector<ExpectedRow> WriteSetting(const std::string& key, int flag) {
  return {Row(host::kWriteProfile, 0,
              std::to_string(layout::kProfileWrite.bytes) + " 0x7fffff30 Wordpluck " + key +
                  " type=4 size=1 data=0" + std::to_string(flag) + " last=0")};
}

std::vector<ExpectedRow> LoadDefaults() {
  std::vector<ExpectedRow> rows;
  for (const SettingEntry& entry : kSettingsCatalogue)
    rows = Join(rows, ReadSetting(entry.key, entry.initial));
  return rows;
}

std::string FindInFilesRequest(const std::string& word, const std::string& masks, const std::string& ignore) {
  return std::to_string(layout::kFindInFiles.bytes) + " 0x170000 0x1004440 " + word + "||" + masks + "||" +
         ignore;
}

}  // namespace expected
}  // namespace wordpluck::testing
