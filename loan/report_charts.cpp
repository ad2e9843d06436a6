#include "loan/report_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "loan/html_text.h"
#include "screen/conversions.h"

namespace kestryn::loan {

namespace {

// The drawing's own units; the page scales it to its width.
constexpr double Width = 720, Height = 250;
constexpr double Left = 78, Right = 12, Top = 12, Bottom = 30;
constexpr double PlotWidth = Width - Left - Right, PlotHeight = Height - Top - Bottom;
// The most points a line is drawn through: about one per unit across.
constexpr int LinePoints = 720;

constexpr char PlanColour[] = "#1f5fa8", OriginalColour[] = "#8a8a8a";
constexpr char PrincipalColour[] = "#1f5fa8", InterestColour[] = "#d9822b";
constexpr char OriginalPrincipalColour[] = "#9fbde0", OriginalInterestColour[] = "#f0c99b";

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A step for about `ticks` gridlines up to top: 1, 2, 2.5 or 5 times a power of ten, in cents of
// whole currency units (at least 1.00).
int64_t GridStep(int64_t top, int ticks) {
    const double raw = std::max(double(top) / ticks, 100.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= raw) return int64_t(factor * power);
    return int64_t(10 * power);
}

struct Scale {
    int64_t TopCents = 100;
    double Y(int64_t cents) const { return Top + PlotHeight * (1.0 - double(cents) / double(TopCents)); }
};

// The frame: horizontal gridlines with their amounts (whole units, grouped) up to the scale's top.
Scale GridFor(int64_t largest, base::NumberFormat numbers, std::string& svg) {
    const int64_t step = GridStep(std::max<int64_t>(largest, 1), 4);
    Scale scale;
    scale.TopCents = std::max<int64_t>(step, (largest + step - 1) / step * step);
    for (int64_t at = 0; at <= scale.TopCents; at += step) {
        const std::string y = Number(scale.Y(at));
        svg += "<line x1=\"" + Number(Left) + "\" x2=\"" + Number(Width - Right) + "\" y1=\"" + y + "\" y2=\"" + y +
               "\" class=\"grid\"/>";
        svg += "<text x=\"" + Number(Left - 6) + "\" y=\"" + Number(scale.Y(at) + 4) + "\" class=\"amount\">" +
               HtmlNumber(numbers, screen::GroupedThousands(std::to_string(at / 100))) + "</text>";
    }
    return scale;
}

std::string Open(const char* title) {
    return "<svg viewBox=\"0 0 " + Number(Width) + " " + Number(Height) +
           "\" role=\"img\"><title>" + title + "</title>";
}

void XLabel(std::string& svg, double x, const std::string& text) {
    svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(Height - Bottom + 16) + "\" class=\"year\">" + text +
           "</text>";
}

// The balance before payment `number` + 1 (number 0: the amount owed at the start).
int64_t BalanceAfter(const calc::Schedule& schedule, size_t number) {
    if (schedule.Rows.empty()) return 0;
    if (number == 0) return schedule.Rows.front().BalanceCents + schedule.Rows.front().PrincipalCents;
    return number <= schedule.Rows.size() ? schedule.Rows[number - 1].BalanceCents : 0;
}

std::string BalanceLine(const calc::Schedule& schedule, size_t payments, const Scale& scale, const char* colour,
                        bool dashed) {
    const size_t count = schedule.Rows.size();
    const int points = int(std::min<size_t>(count, LinePoints));
    std::string line = "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" +
                       (dashed ? " stroke-dasharray=\"6 4\"" : "") + " points=\"";
    for (int k = 0; k <= points; ++k) {
        const size_t number = points == 0 ? 0 : size_t(std::llround(double(k) * double(count) / points));
        line += Number(Left + PlotWidth * double(number) / double(payments)) + "," +
                Number(scale.Y(BalanceAfter(schedule, number))) + " ";
    }
    line.back() = '"';
    return line + "/>";
}

}  // namespace

std::string BalanceChartSvg(const calc::Schedule& schedule, const calc::Schedule* original, uint8_t perYear,
                            base::NumberFormat numbers) {
    std::string svg = Open("Balance after each payment");
    const calc::Schedule& longest = original && original->Rows.size() > schedule.Rows.size() ? *original : schedule;
    const size_t payments = std::max<size_t>(longest.Rows.size(), 1);
    const Scale scale = GridFor(std::max(BalanceAfter(schedule, 0), original ? BalanceAfter(*original, 0) : 0), numbers, svg);
    // A label at the first payment of every so many years, about six across.
    const size_t years = std::max<size_t>(payments / std::max<uint8_t>(perYear, 1), 1);
    size_t step = 1;
    for (size_t s : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
        if ((step = s) * 6 >= years) break;
    for (size_t number = 1; number <= payments; number += step * perYear)
        XLabel(svg, Left + PlotWidth * double(number - 1) / double(payments),
               std::to_string(longest.Rows[number - 1].Year));
    if (original) svg += BalanceLine(*original, payments, scale, OriginalColour, true);
    svg += BalanceLine(schedule, payments, scale, PlanColour, false);
    return svg + "</svg>";
}

std::string YearlyChartSvg(const std::vector<calc::YearTotal>& years, const std::vector<calc::YearTotal>* original,
                           base::NumberFormat numbers) {
    std::string svg = Open("Principal and interest paid each year");
    // The years of both schedules, in order, each with its totals under the plan and without it.
    std::map<uint16_t, std::pair<const calc::YearTotal*, const calc::YearTotal*>> slots;
    for (const calc::YearTotal& year : years) slots[year.Year].first = &year;
    if (original)
        for (const calc::YearTotal& year : *original) slots[year.Year].second = &year;
    int64_t largest = 0;
    for (const auto& [year, pair] : slots)
        for (const calc::YearTotal* total : {pair.first, pair.second})
            if (total) largest = std::max(largest, total->PrincipalCents + total->InterestCents);
    const Scale scale = GridFor(largest, numbers, svg);
    const double slot = PlotWidth / double(std::max<size_t>(slots.size(), 1));
    const double bar = original ? slot * 0.42 : slot * 0.7;
    const size_t labelEvery = std::max<size_t>(1, (slots.size() + 11) / 12);
    auto rect = [&](double x, int64_t from, int64_t cents, const char* colour) {
        if (cents <= 0) return;
        svg += "<rect x=\"" + Number(x) + "\" y=\"" + Number(scale.Y(from + cents)) + "\" width=\"" + Number(bar) +
               "\" height=\"" + Number(scale.Y(from) - scale.Y(from + cents)) + "\" fill=\"" + colour + "\"/>";
    };
    size_t index = 0;
    for (const auto& [year, pair] : slots) {
        const double x = Left + slot * double(index) + (slot - (original ? 2 * bar : bar)) / 2;
        if (const calc::YearTotal* t = pair.first) {
            rect(x, 0, t->PrincipalCents, PrincipalColour);
            rect(x, std::max<int64_t>(t->PrincipalCents, 0), t->InterestCents, InterestColour);
        }
        if (const calc::YearTotal* t = pair.second) {
            rect(x + bar, 0, t->PrincipalCents, OriginalPrincipalColour);
            rect(x + bar, std::max<int64_t>(t->PrincipalCents, 0), t->InterestCents, OriginalInterestColour);
        }
        if (index % labelEvery == 0) XLabel(svg, Left + slot * (double(index) + 0.5), std::to_string(year));
        ++index;
    }
    return svg + "</svg>";
}

}  // namespace kestryn::loan
