#pragma once
// A small writer for the SVG subset QtSvg draws (SVG Tiny 1.2): shapes,
// paths, groups with transforms, gradients and text. Every picture of the
// game is put together with it.
#include <initializer_list>
#include <string>
#include <utility>

namespace cardart {

// A number as SVG wants it: short, locale-free.
std::string num(double v);

// Fill and outline of one shape; "none" leaves that part out.
struct Style {
    std::string fill = "none";
    std::string stroke = "none";
    double width = 0;
    std::string extra;  // further attributes, e.g. stroke-linecap="round"
};
Style fill(std::string colour);
Style line(std::string colour, double width);
Style filled(std::string colour, std::string outline, double width);

// Path data built step by step: Path().M(0, 0).L(10, 0).Z().
class Path {
public:
    Path& M(double x, double y);
    Path& L(double x, double y);
    Path& Q(double x1, double y1, double x, double y);
    Path& C(double x1, double y1, double x2, double y2, double x, double y);
    Path& Z();
    const std::string& str() const { return d_; }

private:
    std::string d_;
};

class Svg {
public:
    Svg(double width, double height);

    void rect(double x, double y, double w, double h, const Style& s, double r = 0);
    void circle(double cx, double cy, double r, const Style& s);
    void ellipse(double cx, double cy, double rx, double ry, const Style& s);
    void path(const Path& p, const Style& s);
    void segment(double x1, double y1, double x2, double y2, const Style& s);
    // Text with its baseline at y; anchor is start, middle or end.
    void text(double x, double y, const std::string& content, double size, const std::string& family,
              const std::string& colour, const std::string& anchor = "start", bool bold = true, bool italic = false);

    // Everything drawn until the matching end_group() is transformed.
    void begin_group(const std::string& transform);
    void end_group();

    // Gradients return the paint to pass as a fill: "url(#id)".
    std::string linear_gradient(double x1, double y1, double x2, double y2,
                                std::initializer_list<std::pair<double, std::string>> stops);
    std::string radial_gradient(double cx, double cy, double r,
                                std::initializer_list<std::pair<double, std::string>> stops);

    std::string str() const;

private:
    std::string stops(std::initializer_list<std::pair<double, std::string>> list) const;

    double width_;
    double height_;
    std::string defs_;
    std::string body_;
    int next_id_ = 1;
};

// Transform strings.
std::string translate(double x, double y);
std::string rotate(double degrees);
std::string scale(double s);

}  // namespace cardart
