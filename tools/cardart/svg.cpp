/*
 * Turns drawing calls into SVG text kept in two strings: shapes, text and group tags are appended
 * to body_, gradient definitions to defs_. The order of calls is therefore the order of painting,
 * with later shapes lying over earlier ones. A gradient call returns a paint string to put in a
 * Style, and attrs() writes that Style out as attributes of a shape. str() joins both strings into
 * one document at the end.
 */
#include "svg.h"

#include <cmath>
#include <cstdio>

namespace cardart {

std::string num(double v) {
    // Without this, -0.0002 would print as -0.000 and be cut down to -0.
    if (std::abs(v) < 0.0005) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // A whole number still ends in its point here: 100.000 has become "100.", and the point kept
    // the zeros before it from being stripped.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

Style fill(std::string colour) { return {std::move(colour), "none", 0, {}}; }
// With no fill, an open curve stays a bare line instead of having its inside painted.
Style line(std::string colour, double width) {
    return {"none", std::move(colour), width, R"(stroke-linecap="round" stroke-linejoin="round")"};
}
Style filled(std::string colour, std::string outline, double width) {
    return {std::move(colour), std::move(outline), width, R"(stroke-linejoin="round")"};
}

// Capital letters are SVG's absolute commands, so points count from the origin of the current
// group, not from the previous point.
Path& Path::M(double x, double y) {
    d_ += "M" + num(x) + " " + num(y);
    return *this;
}
Path& Path::L(double x, double y) {
    d_ += "L" + num(x) + " " + num(y);
    return *this;
}
Path& Path::Q(double x1, double y1, double x, double y) {
    d_ += "Q" + num(x1) + " " + num(y1) + " " + num(x) + " " + num(y);
    return *this;
}
Path& Path::C(double x1, double y1, double x2, double y2, double x, double y) {
    d_ += "C" + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + num(x) + " " + num(y);
    return *this;
}
Path& Path::Z() {
    d_ += "Z";
    return *this;
}

namespace {
std::string attrs(const Style& s) {
    // The fill is written even when it is "none", because SVG paints a shape without this
    // attribute black. A missing stroke already means no outline, so that can be left out.
    std::string a = " fill=\"" + s.fill + "\"";
    if (s.stroke != "none") a += " stroke=\"" + s.stroke + "\" stroke-width=\"" + num(s.width) + "\"";
    if (!s.extra.empty()) a += " " + s.extra;
    return a;
}
}  // namespace

Svg::Svg(double width, double height) : width_(width), height_(height) {}

void Svg::rect(double x, double y, double w, double h, const Style& s, double r) {
    body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\"";
    if (r > 0) body_ += " rx=\"" + num(r) + "\" ry=\"" + num(r) + "\"";
    body_ += attrs(s) + "/>\n";
}

void Svg::circle(double cx, double cy, double r, const Style& s) {
    body_ += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\"" + attrs(s) + "/>\n";
}

void Svg::ellipse(double cx, double cy, double rx, double ry, const Style& s) {
    body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\"" +
             attrs(s) + "/>\n";
}

void Svg::path(const Path& p, const Style& s) { body_ += "<path d=\"" + p.str() + "\"" + attrs(s) + "/>\n"; }

// The temporary Path lives until the end of the full expression, and path() has copied its text
// into body_ by then.
void Svg::segment(double x1, double y1, double x2, double y2, const Style& s) { path(Path().M(x1, y1).L(x2, y2), s); }

void Svg::text(double x, double y, const std::string& content, double size, const std::string& family,
               const std::string& colour, const std::string& anchor, bool bold, bool italic) {
    body_ += "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-family=\"" + family + "\" font-size=\"" + num(size) +
             "\" fill=\"" + colour + "\" text-anchor=\"" + anchor + "\"";
    if (bold) body_ += " font-weight=\"bold\"";
    if (italic) body_ += " font-style=\"italic\"";
    // The content goes in as it stands, so the caller must escape ampersands and angle brackets.
    body_ += ">" + content + "</text>\n";
}

// Groups nest in the order of the calls. Each one needs its end_group() before str(), which adds
// no closing tags.
void Svg::begin_group(const std::string& transform) { body_ += "<g transform=\"" + transform + "\">\n"; }
void Svg::end_group() { body_ += "</g>\n"; }

std::string Svg::stops(std::initializer_list<std::pair<double, std::string>> list) const {
    std::string s;
    for (const auto& [offset, colour] : list)
        s += "<stop offset=\"" + num(offset) + "\" stop-color=\"" + colour + "\"/>";
    return s;
}

std::string Svg::linear_gradient(double x1, double y1, double x2, double y2,
                                 std::initializer_list<std::pair<double, std::string>> list) {
    // Both kinds of gradient share one counter, so ids stay unique within a picture: g1, g2 and so
    // on.
    const std::string id = "g" + std::to_string(next_id_++);
    // The end points are in the coordinates of the shape that uses the paint, including its
    // group's transform.
    defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(x1) + "\" y1=\"" +
             num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\">" + stops(list) + "</linearGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::radial_gradient(double cx, double cy, double r,
                                 std::initializer_list<std::pair<double, std::string>> list) {
    const std::string id = "g" + std::to_string(next_id_++);
    // Here centre and radius are fractions of the painted shape's box: 0.5, 0.5, 0.5 reaches from
    // the middle to the edges, whatever the size.
    defs_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"objectBoundingBox\" cx=\"" + num(cx) + "\" cy=\"" +
             num(cy) + "\" r=\"" + num(r) + "\">" + stops(list) + "</radialGradient>\n";
    return "url(#" + id + ")";
}

std::string Svg::str() const {
    // The gradients come before the shapes that refer to them. The viewBox equals the nominal
    // size, so drawing units match it one to one.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"" +
           num(width_) + "\" height=\"" + num(height_) + "\" viewBox=\"0 0 " + num(width_) + " " + num(height_) +
           "\">\n<defs>\n" + defs_ + "</defs>\n" + body_ + "</svg>\n";
}

std::string translate(double x, double y) { return "translate(" + num(x) + " " + num(y) + ")"; }
// Turns about the group's origin, clockwise because y points down. In a joined string the
// rightmost transform applies first, so put translate before rotate to turn a shape in place.
std::string rotate(double degrees) { return "rotate(" + num(degrees) + ")"; }
std::string scale(double s) { return "scale(" + num(s) + ")"; }

}  // namespace cardart
