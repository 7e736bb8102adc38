#include "results/results_file.h"

namespace results {
namespace {

class Collector : public ResultsVisitor {
 public:
  Collector(ResultsFile* file, ResultsVisitor* scan) : file_(file), scan_(scan) {}

  void pageHeader(const PageHeader& header) override { file_->header = header; }

  void tablesBegin(std::int64_t line) override {
    const PageHeader header = file_->header;
    *file_ = ResultsFile();
    file_->header = header;
    if (scan_) scan_->tablesBegin(line);
  }

  void branchRow(std::int64_t, const BranchRow& row) override {
    file_->branches.push_back(row);
    file_->filterBranches += row.filter ? 1 : 0;
  }

  void scanBegin(std::int64_t line) override {
    file_->hasScan = true;
    if (scan_) scan_->scanBegin(line);
  }

  void scanRow(std::int64_t line, int point, const ScanPoint& p) override {
    ++file_->scanPoints;
    if (scan_) scan_->scanRow(line, point, p);
  }

  void harmonicsBegin(std::int64_t) override { file_->hasHarmonics = true; }

  void harmonicRow(std::int64_t, int element, HfsRowKind kind, const HarmonicRow& row) override {
    ElementBlock& b = block(element);
    if (kind == HfsRowKind::kHarmonic) {
      b.harmonics.push_back(row);
    } else {
      b.hasFundamental = true;
      b.fundamental = row;
    }
  }

  void totalRow(std::int64_t, int element, HfsRowKind kind, const TotalRow& row) override {
    ElementBlock& b = block(element);
    switch (kind) {
      case HfsRowKind::kSum:
        b.sum = row;
        break;
      case HfsRowKind::kRootSumSquare:
        b.rss = row;
        break;
      case HfsRowKind::kSumWithFundamental:
        b.sumWithFundamental = row;
        break;
      default:
        b.rssWithFundamental = row;
        break;
    }
  }

 private:
  // The reader gives the blocks in the order 1, 2, ...
  ElementBlock& block(int element) {
    if (file_->blocks.empty() || file_->blocks.back().element != element) {
      file_->blocks.emplace_back().element = element;
    }
    return file_->blocks.back();
  }

  ResultsFile* file_;
  ResultsVisitor* scan_;
};

}  // namespace

bool ResultsFile::datComplete() const {
  return static_cast<int>(branches.size()) == filterBranches + 3;
}

bool ResultsFile::harmonicsComplete() const {
  return hasHarmonics && datComplete() && blocks.size() == branches.size() &&
         blocks.back().complete();
}

ReadOutcome readResultsFile(const ReadBytes& read, const std::string& name, ResultsFile* file,
                            ResultsVisitor* scan) {
  *file = ResultsFile();
  Collector collector(file, scan);
  const ReadOutcome outcome = readResults(read, name, collector);
  file->cutShort = outcome.cutShort;
  return outcome;
}

}  // namespace results
