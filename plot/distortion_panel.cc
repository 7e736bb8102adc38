#include "plot/distortion_panel.h"

#include <algorithm>
#include <cmath>

#include "plot/axis.h"
#include "plot/figures.h"
#include "plot/panel.h"
#include "plot/picture_layout.h"

namespace plot {
namespace {

using namespace layout;

constexpr double kLeft = kDistortionLeft + 60, kRight = kDistortionRight - 22;
constexpr double kTop = kLowerTop + 92, kBottom = kLowerBottom - 86;

std::string percent(double value) { return fixed(value, value >= 10 ? 1 : 2) + " %"; }

std::string limitText(double value) {
  return tickLabel(value, value == std::round(value) ? 1 : 0.5) + " %";
}

std::string orderText(double order) {
  return order == std::round(order) ? fixed(order, 0) : tickLabel(order, 0.01);
}

bool over(double value, double limit, bool limitsKnown) {
  return limitsKnown && std::isfinite(value) && value > limit;
}

}  // namespace

void drawDistortionPanel(SvgCanvas& svg, const results::ResultsFile& file,
                         std::vector<std::string>* notes) {
  drawPanel(svg, kDistortionLeft, kLowerTop, kDistortionRight, kLowerBottom,
            "Bus voltage distortion");
  const BusDistortion d = busDistortion(file);
  const std::string muted = attribute("fill", kMutedColour);
  const std::string plain = attribute("fill", kTextColour);

  // The limits used, at the foot of the panel.
  if (d.limitsKnown) {
    svg.text(kDistortionLeft + 14, kLowerBottom - 28,
             "Limits: IEEE Std 519-2014, Table 1, for the " + fixed(std::fabs(d.UKV), 3) +
                 " kV bus (" + d.limits.range + "):",
             muted + R"(class="limits")");
    svg.text(kDistortionLeft + 14, kLowerBottom - 12,
             limitText(d.limits.individual) + " for each harmonic, " + limitText(d.limits.total) +
                 " for the total harmonic distortion (THD).",
             muted);
  } else {
    svg.text(kDistortionLeft + 14, kLowerBottom - 12,
             "No limits shown: the DAT table gives no bus voltage U KV.", muted);
  }

  if (!file.hasHarmonics || file.blocks.empty() || !d.known) {
    std::string why = "No harmonic currents: the results file has no HFS table.";
    if (file.hasHarmonics) {
      why = file.blocks.empty() ? "The HFS table has no rows."
                                : "No phase voltage UF: the distortion cannot be worked out.";
    }
    drawEmptyArea(svg, kLeft, kTop, kRight, kBottom, why);
    return;
  }
  if (d.ufFromUkv) {
    notes->push_back(
        "No fundamental row for element 1: UF is taken as U KV \xC2\xB7 1000 / 1.73 = " +
        fixed(d.UF, 1) + " V.");
  }

  svg.text(kDistortionLeft + 14, kLowerTop + 44,
           "DU of each injected harmonic in % of the phase voltage UF = " + fixed(d.UF, 1) + " V",
           muted);
  const bool thdOver = over(d.totalPercent, d.limits.total, d.limitsKnown);
  std::string thd = "THD = " + (std::isfinite(d.totalPercent) ? percent(d.totalPercent)
                                                              : std::string("not in the file"));
  if (d.limitsKnown) thd += "   (limit " + limitText(d.limits.total) + ")";
  if (thdOver) thd += ", over the limit";
  svg.text(kDistortionLeft + 14, kLowerTop + 66, thd,
           attribute("fill", thdOver ? kOverLimitColour : kTextColour) +
               R"(font-size="14" font-weight="bold" class="thd")");

  if (d.harmonics.empty()) {
    drawEmptyArea(svg, kLeft, kTop, kRight, kBottom,
                  "The study injects no harmonic current (empty list).");
    return;
  }

  double top = 0;
  for (const HarmonicDistortion& h : d.harmonics) {
    if (std::isfinite(h.percent)) top = std::max(top, h.percent);
  }
  if (std::isfinite(d.totalPercent)) top = std::max(top, d.totalPercent);
  if (d.limitsKnown) top = std::max({top, d.limits.individual, d.limits.total});
  top = top > 0 ? roundUp(top * 1.12) : 1;
  const Scale ys{0, top, kBottom, kTop, false};

  svg.rect(kLeft, kTop, kRight - kLeft, kBottom - kTop, R"(fill="#ffffff" stroke="none")");
  const LinearTicks ticks = linearTicks(0, top, 6);
  for (double v : ticks.values) {
    const double y = ys.at(v);
    svg.line(kLeft, y, kRight, y, R"(stroke="#e3e3e3" stroke-width="1")");
    svg.text(kLeft - 7, y, tickLabel(v, ticks.step),
             plain + R"(text-anchor="end" dominant-baseline="middle")");
  }
  const double cy = (kTop + kBottom) / 2;
  svg.text(kLeft - 42, cy, "DU / UF (%)",
           plain + R"(font-size="13" text-anchor="middle" )" +
               attribute("transform",
                         "rotate(-90 " + coordinate(kLeft - 42) + " " + coordinate(cy) + ")"));

  // One slot per harmonic, half a slot of space, then the slot of the total.
  const std::size_t n = d.harmonics.size();
  const double slot = (kRight - kLeft) / (n + 1.5);
  const double barWidth = std::min(36.0, slot * 0.62);
  const double labelSize = std::min(11.0, slot * 0.8);
  auto bar = [&](double centre, double value, bool isOver, const std::string& label) {
    if (std::isfinite(value)) {
      const double y = ys.at(std::clamp(value, 0.0, top));
      svg.rect(centre - barWidth / 2, y, barWidth, kBottom - y,
               attribute("fill", isOver ? kOverLimitColour : kDistortionColour) +
                   R"(class="distortion-bar")");
      svg.text(centre, y - 4, fixed(value, value >= 10 ? 1 : 2),
               attribute("fill", isOver ? kOverLimitColour : kTextColour) +
                   attribute("font-size", fixed(labelSize, 1)) +
                   (isOver ? R"(font-weight="bold" )" : "") + R"(text-anchor="middle")");
    } else {
      svg.text(centre, kBottom - 4, "****", plain + R"(font-size="10" text-anchor="middle")");
    }
    svg.text(centre, kBottom + 15, label,
             plain + attribute("font-size", fixed(labelSize, 1)) + R"(text-anchor="middle")");
  };
  int overCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const HarmonicDistortion& h = d.harmonics[i];
    const bool isOver = over(h.percent, d.limits.individual, d.limitsKnown);
    overCount += isOver ? 1 : 0;
    bar(kLeft + (i + 0.5) * slot, h.percent, isOver, orderText(h.order));
  }
  const double thdCentre = kLeft + (n + 1) * slot;
  bar(thdCentre, d.totalPercent, thdOver, "THD");

  if (d.limitsKnown) {
    const std::string dash = attribute("stroke", kLimitColour) +
                             R"(stroke-width="1.5" stroke-dasharray="6 4" class="limit")";
    const double yi = ys.at(d.limits.individual), yt = ys.at(d.limits.total);
    svg.line(kLeft, yi, kLeft + n * slot, yi, dash);
    // The labels stay readable over the bars on a white box.
    auto label = [&](double x, double y, const std::string& text, bool centred) {
      const double w = 6.4 * text.size() + 6;  // about 0.58 em a character
      const double left = centred ? x - w / 2 : x - 3;
      svg.rect(left, y - 11, w, 14, R"(fill="#ffffff" fill-opacity="0.9" rx="2")");
      svg.text(x, y, text,
               attribute("fill", kLimitColour) + R"(font-size="11" )" +
                   (centred ? R"(text-anchor="middle")" : ""));
    };
    label(kLeft + 6, yi - 5, "limit " + limitText(d.limits.individual), false);
    svg.line(thdCentre - slot / 2, yt, thdCentre + slot / 2, yt, dash);
    label(thdCentre, yt - 5, limitText(d.limits.total), true);
  }
  svg.rect(kLeft, kTop, kRight - kLeft, kBottom - kTop,
           R"(fill="none" stroke="#444444" stroke-width="1")");
  svg.text((kLeft + kRight) / 2, kBottom + 34, "Harmonic order h",
           plain + R"(font-size="13" text-anchor="middle")");
  if (overCount > 0) {
    svg.text(kRight, kTop - 7,
             std::to_string(overCount) + (overCount == 1 ? " harmonic" : " harmonics") +
                 " over the limit",
             attribute("fill", kOverLimitColour) +
                 R"(font-size="12" font-weight="bold" text-anchor="end" class="over-count")");
  }
}

}  // namespace plot
