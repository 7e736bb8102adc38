#include "results/results_page_header.h"

namespace results {
namespace {

constexpr std::size_t kBannerRecords = 10;

// Column c of the record (column 1 is the carriage-control character), or a
// blank beyond its end.
char column(std::string_view record, std::size_t c) {
  return c <= record.size() ? record[c - 1] : ' ';
}

std::string field(std::string_view record, std::size_t first, std::size_t last) {
  if (first > record.size()) return {};
  std::string_view text = record.substr(first - 1, last - first + 1);
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

bool isRule(std::string_view record) {
  for (std::size_t c = 2; c <= 71; ++c) {
    if (column(record, c) != '*') return false;
  }
  return true;
}

// Records 3 to 5 close the title area and the reference area with asterisks
// in columns 58 and 71, whatever the titles hold.
bool isTitleRecord(std::string_view record) {
  return column(record, 58) == '*' && column(record, 71) == '*';
}

}  // namespace

PageHeader readPageHeader(const std::vector<std::string_view>& lines) {
  PageHeader header;
  if (lines.size() < kBannerRecords) return header;
  std::string_view first = lines[0];
  if (first.find_last_not_of(' ') != 0 || first[0] != '1') return header;
  if (!isRule(lines[5]) || !isRule(lines[7])) return header;
  for (std::size_t i = 2; i <= 4; ++i) {
    if (!isTitleRecord(lines[i])) return header;
  }
  header.present = true;
  header.title1 = field(lines[2], 27, 56);
  header.ref1 = field(lines[2], 60, 69);
  header.title2 = field(lines[4], 27, 56);
  header.ref2 = field(lines[4], 60, 69);
  return header;
}

}  // namespace results
