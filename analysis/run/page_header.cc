#include "analysis/run/page_header.h"

#include <string_view>

#include "analysis/records/layout.h"
#include "analysis/records/record_writer.h"

namespace korvant {
namespace {

// The issuing organisation: a four-line label framed in columns 2 to 25
// (its first line continues into the top edge of the frame) and one line of
// further names under the titles.
constexpr std::string_view kLabel[4] = {
    "* INGENIERIA DE REDES **",
    "* ELECTRICAS           *",
    "* GRUPO DE FILTROS     *",
    "* DE ARMONICOS         *",
};
constexpr std::string_view kOrganisationLine =
    "* ESTUDIOS DE COMPENSACION REACTIVA Y CALIDAD DE LA ENERGIA ";

static_assert(kLabel[0].size() == 24 && kLabel[1].size() == 24 && kLabel[2].size() == 24 &&
              kLabel[3].size() == 24);
static_assert(kOrganisationLine.size() == 60);

const Layout& bannerLayout() {
  static const Layout layout(R"("1"/)"
                             R"(" ",A24,46"*",T77,"|",T108,"......"/)"
                             R"(" ",A24,1X,A30,1X,"*",1X,A10,1X,"*"/)"
                             R"(" ",A24,T58,"*",T71,"*"/)"
                             R"(" ",A24,1X,A30,1X,"*",1X,A10,1X,"*"/)"
                             R"(" ",70"*",T77,"|"/)"
                             R"(" ",A60,T71,"*"/)"
                             R"(" ",70"*",T77,"|"//)");
  return layout;
}

}  // namespace

void writePageHeader(Sink& out, int reportType, int& sheetCounter, const Heading& heading) {
  ++sheetCounter;
  if (reportType == 0) return;
  if (sheetCounter > 1 && reportType <= 1) return;
  writeRecord(
      out, bannerLayout(),
      {kLabel[0], kLabel[1], std::string_view(heading.TITLE1), std::string_view(heading.REF1),
       kLabel[2], kLabel[3], std::string_view(heading.TITLE2), std::string_view(heading.REF2),
       kOrganisationLine});
}

}  // namespace korvant
