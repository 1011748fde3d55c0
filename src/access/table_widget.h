#pragma once
// What the screen reader needs of the window: the widget that shows the
// table (its accessible object stands for the whole table), where a box of
// the table's logical units lies in it, and the hint's mark with its reason.
// The program fills it from the window, so that access knows no window.
#include <QRectF>
#include <QString>
#include <optional>

class QWidget;

namespace velvaro {

class TableWidget {
public:
    virtual ~TableWidget() = default;
    virtual QWidget& widget() const = 0;
    // A box in the table's logical units, in the widget's own pixels.
    virtual QRectF to_widget(const QRectF& logical) const = 0;
    // The hint's mark on the table, if one is shown, and its reason ("" for none).
    virtual std::optional<QRectF> mark() const = 0;
    virtual QString hint_reason() const = 0;
};

}  // namespace velvaro
