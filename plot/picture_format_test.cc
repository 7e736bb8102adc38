#include "plot/picture_format.h"

#include <gtest/gtest.h>

namespace plot {
namespace {

TEST(PictureFormat, TheExtensionChoosesAndAnyOtherNameIsSvg) {
  EXPECT_EQ(formatOfFile("bus.png"), PictureFormat::kPng);
  EXPECT_EQ(formatOfFile("report/BUS.PDF"), PictureFormat::kPdf);
  EXPECT_EQ(formatOfFile("bus.svg"), PictureFormat::kSvg);
  EXPECT_EQ(formatOfFile("bus"), PictureFormat::kSvg);
  EXPECT_EQ(formatOfFile("png"), PictureFormat::kSvg);
  EXPECT_EQ(formatNamed("pdf"), PictureFormat::kPdf);
  EXPECT_EQ(formatNamed("PNG"), std::nullopt);
}

}  // namespace
}  // namespace plot
