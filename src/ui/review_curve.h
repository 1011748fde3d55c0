#pragma once
// The round's curve: the player's chance of taking the round at the start
// of each hand, drawn with QPainter at the widget's own pixels (sharp at any
// device pixel ratio), with the marked cards as coloured dots and the hand
// chosen in the list ringed.
#include <QWidget>
#include <vector>

#include "review/round_review.h"

namespace velvaro {

class ReviewCurve : public QWidget {
    Q_OBJECT
public:
    explicit ReviewCurve(QWidget* parent = nullptr);
    void set_review(const RoundReview* review);
    // The hand ringed on the curve (1..20; 0 for none).
    void set_current_hand(int hand);
    QSize sizeHint() const override { return {640, 180}; }
    QSize minimumSizeHint() const override { return {320, 120}; }

    static QColor mark_colour(Mark mark);

signals:
    void hand_clicked(int hand);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRectF plot_area() const;
    QPointF point_at(int index, double chance) const;

    const RoundReview* review_ = nullptr;
    int current_hand_ = 0;
};

}  // namespace velvaro
