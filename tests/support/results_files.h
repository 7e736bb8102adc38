#pragma once
// Results files for the tests, written by hand in the layouts korvant uses:
// a 13.2 kV study with one filter branch and the three equivalent elements,
// a three-point scan and two injected harmonics (5th 100 A, 7th 50 A).

#include <string>
#include <string_view>

namespace results::test {

// The ten records of the page header around the given heading texts.
inline std::string banner(std::string_view title1, std::string_view ref1, std::string_view title2,
                          std::string_view ref2) {
  auto record = [](std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
    std::string r;
    for (const auto& [column, text] : parts) {
      if (r.size() < column - 1) r.resize(column - 1, ' ');
      r.replace(column - 1, text.size(), text);
    }
    return r + "\n";
  };
  auto padded = [](std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
  };
  const std::string t1 = padded(title1, 30), r1 = padded(ref1, 10);
  const std::string t2 = padded(title2, 30), r2 = padded(ref2, 10);
  const std::string stars(70, '*');
  return "1\n" +
         record({{2, "* FILTER STUDIES *******"},
                 {26, stars.substr(0, 46)},
                 {77, "|"},
                 {108, "......"}}) +
         record({{2, "* OF THE               *"}, {27, t1}, {58, "*"}, {60, r1}, {71, "*"}}) +
         record({{2, "* TEST GROUP           *"}, {58, "*"}, {71, "*"}}) +
         record({{2, "*                      *"}, {27, t2}, {58, "*"}, {60, r2}, {71, "*"}}) +
         record({{2, stars}, {77, "|"}}) + record({{2, "* HARMONIC FILTER DESIGN"}, {71, "*"}}) +
         record({{2, stars}, {77, "|"}}) + "\n\n";
}

inline constexpr std::string_view kNotes =
    "  Test study: one 5th branch on a 13.2 kV bus, 50 Hz.                          \n"
    "  Load 10 MW, 5 Mvar; network 500 MVA, X/R 10.                                 \n";

inline constexpr std::string_view kDatTable =
    " DAT1;RAMA;C uF;L mHy;N;RS ohm;RP ohm;U KV;PERD;Qf MVA;UC;UL;Qc MVA\n"
    " DAT2;  1;    10.000;    43.976;     4.800;     1.382;      .000;    13.200;      .003;"
    "      .572;     1.045;      .045;     -.598;\n"
    " DAT2;  2;      .000;      .000;     1.000;    17.424;      .000;    13.200;\n"
    " DAT2;  3;      .000;   110.925;     1.000;      .000;      .000;    13.200;\n"
    " DAT2;  4;      .000;     1.104;     1.000;      .035;      .000;    13.200;\n";

inline constexpr std::string_view kScanTable =
    " FS-1;i;ARM;Y Siemens;Z ohm\n"
    " FS-2;  1;        2.000000;         .250000;        4.000000;\n"
    " FS-2;  2;        2.500000;         .041250;       24.242420;\n"
    " FS-2;  3;        3.000000;         .500000;        2.000000;\n";

inline constexpr std::string_view kHarmonicTable =
    " HFS1;RAMA;ARM;Rz ohm;Xz ohm;CORR A;DU V;DUC V;DUL V\n"
    " HFS2;  1;     5.000;     1.382;     3.250;    70.000;   247.100;  4456.300;  4830.100\n"
    " HFS2;  1;     7.000;     1.382;    28.140;     4.500;   126.900;   204.800;   435.200\n"
    " HFS2;  1;97;suma;;    74.500;   374.000;  4661.100;  5265.300;\n"
    " HFS2;  1;98;raiz suma cuadrados;;    70.144;   277.786;  4461.003;  4849.667;\n"
    " HFS2;  1;     1.000;     1.382;  -304.520;    25.056;  7630.058;  7974.000;   346.200\n"
    " HFS2;  1;97;suma;;    99.556;  8004.058; 12635.100;  5611.500;\n"
    " HFS2;  1;98;raiz suma cuadrados;;    74.485;  7635.113;  9136.512;  4862.010;\n"
    " HFS2;  2;     5.000;    17.424;      .000;    14.182;   247.100;\n"
    " HFS2;  2;     7.000;    17.424;      .000;     7.283;   126.900;\n"
    " HFS2;  2;97;suma;;    21.465;   374.000;\n"
    " HFS2;  2;98;raiz suma cuadrados;;    15.943;   277.786;\n"
    " HFS2;  2;     1.000;    17.424;      .000;   437.905;  7630.058;\n"
    " HFS2;  2;97;suma;;   459.370;  8004.058;\n"
    " HFS2;  2;98;raiz suma cuadrados;;   438.195;  7635.113;\n"
    " HFS2;  3;     5.000;      .000;   174.240;     1.418;   247.100;\n"
    " HFS2;  3;     7.000;      .000;   243.936;      .520;   126.900;\n"
    " HFS2;  3;97;suma;;     1.938;   374.000;\n"
    " HFS2;  3;98;raiz suma cuadrados;;     1.510;   277.786;\n"
    " HFS2;  3;     1.000;      .000;    34.848;   218.953;  7630.058;\n"
    " HFS2;  3;97;suma;;   220.891;  8004.058;\n"
    " HFS2;  3;98;raiz suma cuadrados;;   218.958;  7635.113;\n"
    " HFS2;  4;     5.000;      .035;     1.734;   142.500;   247.100;\n"
    " HFS2;  4;     7.000;      .035;     2.428;    52.265;   126.900;\n"
    " HFS2;  4;97;suma;;   194.765;   374.000;\n"
    " HFS2;  4;98;raiz suma cuadrados;;   151.782;   277.786;\n"
    " HFS2;  4;     1.000;      .035;      .347;   434.100;  7630.058;\n"
    " HFS2;  4;97;suma;;   628.865;  8004.058;\n"
    " HFS2;  4;98;raiz suma cuadrados;;   459.863;  7635.113;\n";

// The whole file as korvant writes it with report type 2 (banner) or 0.
inline std::string withBanner() {
  return banner("STUDY TITLE ONE", "REF-1", "SECOND TITLE", "REV B") + std::string(kNotes) +
         std::string(kDatTable) + std::string(kScanTable) + std::string(kHarmonicTable);
}
inline std::string withoutBanner() {
  return std::string(kNotes) + std::string(kDatTable) + std::string(kScanTable) +
         std::string(kHarmonicTable);
}

}  // namespace results::test
